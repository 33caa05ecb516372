#pragma once

#include <QDialog>

// A modal or modeless dialog whose controls come from a dialog template of
// the current resources. Buttons 1 (OK) and 2 (Cancel) end it through OnOK
// and OnCancel, which the Escape key and the close box also reach; a derived
// dialog overrides them and OnInitDialog, and finds its controls by id.
class CTemplateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CTemplateDialog(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    // False when the current resources lack the template; the dialog is then empty.
    bool HasTemplate() const { return m_hasTemplate; }

    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }

    // Runs the dialog modally and returns the result given to EndDialog
    // (IDOK, IDCANCEL, ...); -1 when the template is missing.
    int DoModal();
    // Shows the dialog modeless; false, showing nothing, when the template is
    // missing.
    bool Create();
    void EndDialog(int result);

protected:
    // Once, before the dialog is first shown.
    virtual void OnInitDialog() {}
    // After a change of language, once the captions of the template and the
    // texts set from strings have followed it: what the dialog made of
    // them otherwise.
    virtual void OnLanguageChange() {}
    void changeEvent(QEvent* event) override;
    virtual void OnOK();
    virtual void OnCancel();

    void showEvent(QShowEvent* event) override;
    void accept() override;
    void reject() override;

private:
    int m_templateId;
    bool m_hasTemplate;
    bool m_initialised = false;
};
