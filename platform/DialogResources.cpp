#include "platform/DialogResources.h"

#include "platform/AppFont.h"
#include "platform/CIPAddressCtrl.h"
#include "platform/CResources.h"
#include "platform/CSpinButtonCtrl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>
#include <vector>

namespace {

constexpr const char* kCtrlIdProperty = "dlgCtrlId";
constexpr const char* kTextMakerName = "followedText";
constexpr int kDefaultUpDownWidth = 11;   // dialog units
constexpr int kDefaultRangeMax = 100;
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

std::vector<CustomControlFactory>& Factories()
{
    static std::vector<CustomControlFactory> factories;
    return factories;
}

struct BaseUnits { int x; int y; };

BaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(kAlphabet);
    const int count = static_cast<int>(kAlphabet.size());
    return {std::max(1, (alphabetWidth + count / 2) / count), std::max(1, metrics.height())};
}

int Scale(int value, int base, int divisor)
{
    return (value * base + (value >= 0 ? divisor / 2 : -divisor / 2)) / divisor;
}

QRect ToPixels(const QRect& rect, const BaseUnits& base)
{
    return QRect(Scale(rect.x(), base.x, 4), Scale(rect.y(), base.y, 8),
                 Scale(rect.width(), base.x, 4), Scale(rect.height(), base.y, 8));
}

// Everything the controls of one template need of each other while they are made.
struct BuildState
{
    QWidget* host = nullptr;
    // Of the application font, measured once for the whole template.
    BaseUnits base{};
    QButtonGroup* radioGroup = nullptr;
    ControlKind previousKind = ControlKind::Static;
    bool first = true;
    std::vector<QWidget*> backdrops;                    // group boxes and tab controls
    std::vector<std::pair<CSpinButtonCtrl*, const ControlTemplate*>> spins;
    std::vector<QLabel*> mnemonicLabels;
    std::vector<QWidget*> order;                        // the controls in template order
    std::vector<std::size_t> templateIndex;             // of each of order in the template
};

// The text of a control of any kind that has one; empty for the others.
QString ControlText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (auto* address = qobject_cast<const CIPAddressCtrl*>(widget))
        return address->text();
    return {};
}

void SetControlText(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* address = qobject_cast<CIPAddressCtrl*>(widget))
        address->setText(text);
}

// A Windows static text shows "&x" as the mnemonic of the control that follows
// it; a label without a following control shows the text without the marks.
QString WithoutMnemonics(QString text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

bool HasMnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return true;
        ++i;
    }
    return false;
}

QWidget* MakeStatic(const ControlTemplate& c, BuildState& state)
{
    auto* label = new QLabel(c.text, state.host);
    label->setTextFormat(Qt::PlainText);
    Qt::Alignment alignment = c.Has(CF_Center) ? Qt::AlignHCenter : c.Has(CF_Right) ? Qt::AlignRight : Qt::AlignLeft;
    alignment |= c.Has(CF_VCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(alignment);
    label->setWordWrap(!c.Has(CF_NoWrap));
    if (c.Has(CF_Sunken))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (HasMnemonic(c.text))
        state.mnemonicLabels.push_back(label);
    return label;
}

QWidget* MakeButton(const ControlTemplate& c, BuildState& state)
{
    auto* button = new QPushButton(c.text, state.host);
    if (c.kind == ControlKind::DefButton)
        button->setDefault(true);
    return button;
}

QWidget* MakeCheckBox(const ControlTemplate& c, BuildState& state)
{
    QAbstractButton* button = nullptr;
    if (c.Has(CF_PushLike))
        button = new QPushButton(c.text, state.host);
    else
        button = new QCheckBox(c.text, state.host);
    button->setCheckable(true);
    button->setChecked(c.Has(CF_Checked));
    return button;
}

// Radio buttons that follow each other form one group until a button marked
// "group" or another kind of control starts the next, as on Windows.
QWidget* MakeRadio(const ControlTemplate& c, BuildState& state)
{
    auto* radio = new QRadioButton(c.text, state.host);
    if (!state.radioGroup || c.Has(CF_Group) || state.previousKind != ControlKind::Radio)
        state.radioGroup = new QButtonGroup(state.host);
    state.radioGroup->addButton(radio);
    radio->setChecked(c.Has(CF_Checked));
    return radio;
}

QWidget* MakeGroupBox(const ControlTemplate& c, BuildState& state)
{
    auto* box = new QGroupBox(c.text, state.host);
    state.backdrops.push_back(box);
    return box;
}

QWidget* MakeEdit(const ControlTemplate& c, BuildState& state)
{
    if (c.Has(CF_Multiline)) {
        auto* edit = new QPlainTextEdit(c.text, state.host);
        edit->setReadOnly(c.Has(CF_ReadOnly));
        return edit;
    }
    auto* edit = new QLineEdit(c.text, state.host);
    edit->setReadOnly(c.Has(CF_ReadOnly));
    if (c.Has(CF_Number))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (c.Has(CF_Password))
        edit->setEchoMode(QLineEdit::Password);
    if (c.Has(CF_Right))
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    else if (c.Has(CF_Center))
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (c.props.contains(QStringLiteral("limit")))
        edit->setMaxLength(c.props.value(QStringLiteral("limit")).toInt());
    return edit;
}

QWidget* MakeComboBox(const ControlTemplate& c, BuildState& state)
{
    auto* combo = new QComboBox(state.host);
    combo->setEditable(c.Has(CF_Editable));
    combo->addItems(c.items);
    // A Windows drop-down list starts with nothing selected.
    combo->setCurrentIndex(-1);
    return combo;
}

QWidget* MakeListBox(const ControlTemplate& c, BuildState& state)
{
    auto* list = new QListWidget(state.host);
    list->addItems(c.items);
    list->setSelectionMode(c.Has(CF_Multi) ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    return list;
}

QWidget* MakeListView(const ControlTemplate& c, BuildState& state)
{
    auto* table = new QTableWidget(0, static_cast<int>(c.items.size()), state.host);
    table->setHorizontalHeaderLabels(c.items);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(c.Has(CF_Multi) ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    table->setShowGrid(c.Has(CF_GridLines));
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    return table;
}

// The tab strip with a frame around the display area; the controls of the
// pages lie on top of it as siblings, and the owner shows and hides them when
// the tab changes. Each tab has an empty page widget.
QWidget* MakeTab(const ControlTemplate& c, BuildState& state)
{
    auto* tabs = new QTabWidget(state.host);
    for (const QString& item : c.items)
        tabs->addTab(new QWidget(tabs), item);
    state.backdrops.push_back(tabs);
    return tabs;
}

QWidget* MakeIpAddress(const ControlTemplate&, BuildState& state)
{
    return new CIPAddressCtrl(state.host);
}

QWidget* MakeUpDown(const ControlTemplate& c, BuildState& state)
{
    auto* spin = new CSpinButtonCtrl(state.host);
    spin->SetRange(c.props.value(QStringLiteral("min"), 0).toInt(),
                   c.props.value(QStringLiteral("max"), kDefaultRangeMax).toInt());
    state.spins.emplace_back(spin, &c);
    return spin;
}

QWidget* MakeProgress(const ControlTemplate& c, BuildState& state)
{
    auto* bar = new QProgressBar(state.host);
    bar->setRange(c.props.value(QStringLiteral("min"), 0).toInt(),
                  c.props.value(QStringLiteral("max"), kDefaultRangeMax).toInt());
    bar->setValue(bar->minimum());
    bar->setTextVisible(false);
    return bar;
}

// A click into a field of a date or time picker selects the field, as on
// Windows, so that the digits typed next replace it; Qt would only move the
// cursor there, and a field that is full takes no more digits.
class PickerFieldSelector : public QObject
{
public:
    explicit PickerFieldSelector(QDateTimeEdit* picker) : QObject(picker), m_picker(picker) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && static_cast<QLineEdit*>(watched)->selectedText().isEmpty())
            m_picker->setSelectedSection(m_picker->currentSection());
        return false;
    }

private:
    QDateTimeEdit* m_picker;
};

QWidget* WithFieldSelection(QDateTimeEdit* picker)
{
    if (auto* field = picker->findChild<QLineEdit*>())
        field->installEventFilter(new PickerFieldSelector(picker));
    return picker;
}

QWidget* MakeDateTime(const ControlTemplate& c, BuildState& state)
{
    if (c.Has(CF_Time)) {
        auto* edit = new QTimeEdit(state.host);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return WithFieldSelection(edit);
    }
    auto* edit = new QDateEdit(QDate::currentDate(), state.host);
    edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    edit->setCalendarPopup(true);
    return WithFieldSelection(edit);
}

// A class that no factory knows (its library missing, say) leaves an empty
// placeholder, so that the rest of the window still works.
QWidget* MakeCustom(const ControlTemplate& c, BuildState& state)
{
    const QString classId = c.props.value(QStringLiteral("class")).toString();
    for (const auto& factory : Factories()) {
        QWidget* widget = factory ? factory(classId, state.host) : nullptr;
        if (!widget)
            continue;
        widget->setParent(state.host);
        QVariantMap saved = c.props;
        saved.remove(QStringLiteral("class"));
        // A control that restores its saved state itself applies it in its own
        // order and fills in defaults; others get plain properties.
        const bool restoresItself = widget->metaObject()->indexOfMethod("loadProperties(QVariantMap)") >= 0;
        if (restoresItself)
            QMetaObject::invokeMethod(widget, "loadProperties", Q_ARG(QVariantMap, saved));
        else
            for (auto it = saved.cbegin(); it != saved.cend(); ++it)
                widget->setProperty(it.key().toUtf8().constData(), it.value());
        return widget;
    }
    return new QWidget(state.host);
}

using ControlMaker = QWidget* (*)(const ControlTemplate&, BuildState&);
struct KindMaker { ControlKind kind; ControlMaker make; };
constexpr KindMaker kMakers[] = {
    {ControlKind::Static, MakeStatic},       {ControlKind::Button, MakeButton},
    {ControlKind::DefButton, MakeButton},    {ControlKind::CheckBox, MakeCheckBox},
    {ControlKind::Radio, MakeRadio},         {ControlKind::GroupBox, MakeGroupBox},
    {ControlKind::Edit, MakeEdit},           {ControlKind::ComboBox, MakeComboBox},
    {ControlKind::ListBox, MakeListBox},     {ControlKind::ListView, MakeListView},
    {ControlKind::Tab, MakeTab},             {ControlKind::IpAddress, MakeIpAddress},
    {ControlKind::UpDown, MakeUpDown},       {ControlKind::Progress, MakeProgress},
    {ControlKind::DateTime, MakeDateTime},   {ControlKind::Custom, MakeCustom},
};

QRect ControlGeometry(const ControlTemplate& c, QWidget* widget, const BaseUnits& base)
{
    QRect rect = ToPixels(c.rect, base);
    // The height of a Windows combo box includes its dropped-down list.
    if (c.kind == ControlKind::ComboBox)
        rect.setHeight(std::min(rect.height(), widget->sizeHint().height()));
    return rect;
}

void MakeControl(const ControlTemplate& c, BuildState& state)
{
    QWidget* widget = nullptr;
    for (const auto& maker : kMakers)
        if (maker.kind == c.kind)
            widget = maker.make(c, state);
    if (!widget)
        return;
    widget->setProperty(kCtrlIdProperty, c.id);
    if (c.id != kNoControlId)
        widget->setObjectName(QStringLiteral("ctl%1").arg(c.id));
    widget->setGeometry(ControlGeometry(c, widget, state.base));
    widget->setEnabled(!c.Has(CF_Disabled));
    widget->setVisible(!c.Has(CF_Hidden));
    state.previousKind = c.kind;
    state.order.push_back(widget);
}

// Up-down buttons read and write their buddy edit; "alignright" puts the
// button inside the buddy's right edge and narrows the buddy by its width.
void AttachSpinButtons(BuildState& state)
{
    for (auto [spin, c] : state.spins) {
        QWidget* buddy = GetDlgItem(state.host, c->props.value(QStringLiteral("buddy"), kNoControlId).toInt());
        if (!buddy)
            continue;
        spin->SetBuddy(buddy);
        if (!c->Has(CF_AlignRight))
            continue;
        const int width =
            ToPixels(QRect(0, 0, c->rect.width() > 0 ? c->rect.width() : kDefaultUpDownWidth, 0), state.base).width();
        QRect edit = buddy->geometry();
        edit.setWidth(std::max(0, edit.width() - width));
        buddy->setGeometry(edit);
        spin->setGeometry(edit.right() + 1, edit.top(), width, edit.height());
    }
}

// What a control's text (or a window's title) is made of, kept beside it so
// that it can be made again in another language: as long as the control
// still shows what was made last, nothing else has set its text since.
class TextMaker : public QObject
{
public:
    enum class Target { Text, Title };
    TextMaker(QWidget* widget, Target target, std::function<QString()> make)
        : QObject(widget), m_widget(widget), m_target(target), m_make(std::move(make))
    {
        setObjectName(QLatin1String(kTextMakerName));
    }

    static TextMaker* Of(const QWidget* widget, Target target)
    {
        for (QObject* child : widget->children())
            if (auto* maker = dynamic_cast<TextMaker*>(child); maker && maker->m_target == target)
                return maker;
        return nullptr;
    }

    void Apply()
    {
        const QString text = m_make();
        m_shown = text;
        if (m_target == Target::Title)
            m_widget->setWindowTitle(text);
        else
            SetControlText(m_widget, text);
    }

    // Made again unless something else set the text meanwhile (then the
    // maker has had its day).
    void Renew()
    {
        const QString shown = m_target == Target::Title ? m_widget->windowTitle() : ControlText(m_widget);
        if (shown == m_shown)
            Apply();
        else
            deleteLater();
    }

    // The text shown as the widget's own, without the maker.
    void Adopt() { m_shown = m_target == Target::Title ? m_widget->windowTitle() : ControlText(m_widget); }

private:
    QWidget* m_widget;
    Target m_target;
    std::function<QString()> m_make;
    QString m_shown;
};

void Follow(QWidget* widget, TextMaker::Target target, std::function<QString()> make, bool apply)
{
    delete TextMaker::Of(widget, target);
    auto* maker = new TextMaker(widget, target, std::move(make));
    if (apply)
        maker->Apply();
    else
        maker->Adopt();
}

// The text of control index of the template as the current resources give
// it, as it was put on the widget; the text shown where they lack it.
std::function<QString()> TemplateText(int templateId, std::size_t index, QWidget* widget)
{
    const QString built = ControlText(widget);
    return [templateId, index, widget, built] {
        const auto resources = CResources::Current();
        const DialogTemplate* dialog = resources->Dialog(templateId);
        if (!dialog || index >= dialog->controls.size())
            return built;
        const QString text = dialog->controls[index].text;
        const auto* label = qobject_cast<QLabel*>(widget);
        return label && !label->buddy() ? WithoutMnemonics(text) : text;
    };
}

bool HasCaption(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Static:
    case ControlKind::Button:
    case ControlKind::DefButton:
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::GroupBox: return true;
    default: return false;
    }
}

// The captions of the template's controls and the window's title follow
// the language; what the controls hold as data (edits, lists) does not.
void FollowTemplateTexts(const DialogTemplate& dialog, const BuildState& state)
{
    for (std::size_t made = 0; made < state.order.size(); ++made) {
        const std::size_t index = state.templateIndex[made];
        const ControlTemplate& c = dialog.controls[index];
        if (HasCaption(c.kind) && !c.text.isEmpty())
            Follow(state.order[made], TextMaker::Target::Text, TemplateText(dialog.id, index, state.order[made]), false);
    }
    if (!dialog.caption.isEmpty())
        Follow(state.host, TextMaker::Target::Title, [id = dialog.id, caption = dialog.caption] {
            const auto resources = CResources::Current();
            const DialogTemplate* current = resources->Dialog(id);
            return current ? current->caption : caption;
        }, false);
}

void AttachMnemonics(BuildState& state)
{
    for (QLabel* label : state.mnemonicLabels) {
        const auto it = std::find(state.order.begin(), state.order.end(), label);
        if (it != state.order.end() && it + 1 != state.order.end())
            label->setBuddy(*(it + 1));
        else
            label->setText(WithoutMnemonics(label->text()));
    }
}

// Group boxes and tab controls lie under every other control (they would
// otherwise take its clicks), in template order among themselves.
void StackBackdrops(BuildState& state)
{
    for (auto it = state.backdrops.rbegin(); it != state.backdrops.rend(); ++it)
        (*it)->lower();
}

} // namespace

void RegisterCustomControlFactory(CustomControlFactory factory)
{
    Factories().push_back(std::move(factory));
}

void ClearCustomControlFactories()
{
    Factories().clear();
}

QRect DialogUnitsToPixels(const QRect& rect, const QFont& font)
{
    return ToPixels(rect, BaseUnitsOf(font));
}

QSize DialogUnitsToPixels(const QSize& size, const QFont& font)
{
    return DialogUnitsToPixels(QRect(QPoint(0, 0), size), font).size();
}

bool CreateDialogControls(int templateId, QWidget* host)
{
    const auto resources = CResources::Current();
    const DialogTemplate* dialog = resources->Dialog(templateId);
    if (!dialog || !host)
        return false;
    CreateDialogControls(*dialog, host);
    return true;
}

void CreateDialogControls(const DialogTemplate& dialog, QWidget* host)
{
    if (!host)
        return;
    const QFont font = AppFont();
    BuildState state;
    state.host = host;
    state.base = BaseUnitsOf(font);
    host->setFont(font);
    host->resize(ToPixels(QRect(QPoint(0, 0), dialog.size), state.base).size());
    if (!dialog.caption.isEmpty())
        host->setWindowTitle(dialog.caption);
    for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
        const std::size_t before = state.order.size();
        MakeControl(dialog.controls[index], state);
        if (state.order.size() > before)
            state.templateIndex.push_back(index);
    }
    AttachSpinButtons(state);
    AttachMnemonics(state);
    StackBackdrops(state);
    FollowTemplateTexts(dialog, state);
}

QWidget* GetDlgItem(const QWidget* host, int id)
{
    if (!host || id == kNoControlId)
        return nullptr;
    for (QObject* child : host->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->property(kCtrlIdProperty).toInt() == id
            && widget->property(kCtrlIdProperty).isValid())
            return widget;
    }
    return nullptr;
}

int GetDlgCtrlID(const QWidget* control)
{
    if (!control)
        return kNoControlId;
    const QVariant id = control->property(kCtrlIdProperty);
    return id.isValid() ? id.toInt() : kNoControlId;
}

void SetDlgCtrlID(QWidget* control, int id)
{
    if (control)
        control->setProperty(kCtrlIdProperty, id);
}

void SetDlgItemText(const QWidget* host, int id, const QString& text)
{
    QWidget* widget = GetDlgItem(host, id);
    if (!widget)
        return;
    // A text set as it stands no longer follows the language.
    delete TextMaker::Of(widget, TextMaker::Target::Text);
    SetControlText(widget, text);
}

QString GetDlgItemText(const QWidget* host, int id)
{
    return ControlText(GetDlgItem(host, id));
}

void SetDlgItemTextFrom(const QWidget* host, int id, std::function<QString()> make)
{
    if (QWidget* widget = GetDlgItem(host, id); widget && make)
        Follow(widget, TextMaker::Target::Text, std::move(make), true);
}

void SetDlgItemString(const QWidget* host, int id, int stringId)
{
    SetDlgItemTextFrom(host, id, [stringId] { return LoadResString(stringId); });
}

void SetWindowTitleFrom(QWidget* window, std::function<QString()> make)
{
    if (window && make)
        Follow(window, TextMaker::Target::Title, std::move(make), true);
}

void SetWindowTitleString(QWidget* window, int stringId)
{
    SetWindowTitleFrom(window, [stringId] { return LoadResString(stringId); });
}

void RenewFollowedTexts()
{
    for (QWidget* widget : QApplication::allWidgets())
        for (QObject* child : widget->children())
            if (auto* maker = dynamic_cast<TextMaker*>(child))
                maker->Renew();
}

void CheckDlgButton(const QWidget* host, int id, bool checked)
{
    auto* button = GetDlgItemAs<QAbstractButton>(host, id);
    if (!button)
        return;
    // Qt keeps one radio button of an exclusive group checked; Windows lets the
    // program clear them all.
    QButtonGroup* group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

bool IsDlgButtonChecked(const QWidget* host, int id)
{
    const auto* button = GetDlgItemAs<QAbstractButton>(host, id);
    return button && button->isChecked();
}
