#pragma once

#include "comm/CViewRegistration.h"
#include "comm/IEngineView.h"

#include <QWidget>

// A view of the main frame that the polling engine feeds: the monitors, the
// logging and read-out views, the terminal settings and value reset views.
// What they all do alike is done here once:
// - the first show lays the view out (OnInitialUpdate), unless the view was
//   laid out before it was shown;
// - Escape, which would close a dialog, leaves the view as it is;
// - the edits that the view watches (it installs itself as their event
//   filter) report their focus to OnValueSetFocus and OnValueKillFocus;
// - the engine's message for this view reaches OnEngineUpdate;
// - the view holds its role in the engine's registry from RegisterView
//   until it lets go or goes away, and a title that follows the language
//   is told to the registry, which tells the views apart by it; the main
//   frame tells its views of a new language with Qt's LanguageChange event,
//   so that nothing has to look at the language while it stays as it is.
class CEngineFedView : public QWidget, public IEngineView
{
    Q_OBJECT
public:
    // The message that carries this view's updates; 0 for a view that the
    // engine only calls directly.
    CEngineFedView(ViewRole role, CViewRegistry* registry, unsigned updateMessage, QWidget* parent);
    ~CEngineFedView() override;

    void OnEngineMessage(unsigned message, quintptr wParam) override;

    // Lays the view out and starts it; it sets m_initialized once the view
    // counts as laid out.
    virtual void OnInitialUpdate() = 0;
    bool IsInitialized() const { return m_initialized; }

protected:
    // The view's own message from the engine, with its wParam.
    virtual void OnEngineUpdate(quintptr /*wParam*/) {}
    // The language changed: every text that follows it has taken the new
    // one (the title, the captions of the template, the texts set from
    // strings); the view renews what it made of them otherwise.
    virtual void OnLanguageChange() {}
    // A watched edit (by its control id) took or lost the focus.
    virtual void OnValueSetFocus(int /*id*/) {}
    virtual void OnValueKillFocus(int /*id*/) {}

    // Takes the view's role in the registry; by default the report names the
    // view by its title.
    void RegisterView(ViewReport report);
    void RegisterView();
    void UpdateViewReport(ViewReport report);
    void UnregisterView();
    // From now on the title is the string titleString in the language of
    // the moment, and the registry hears of each change.
    void FollowLanguage(int titleString);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_initialized = false;

private:
    void Retitle();

    const unsigned m_updateMessage;
    CViewRegistration m_registration;
    ViewReport m_report;
    int m_titleString = 0;
};
