/*
 * Turns a packed JSON document into an immutable set of strings, menus, tool bars, accelerators
 * and dialogs, and answers lookups by id. FromPacked checks that the bytes parse and that format
 * and version match, then hands the root object to CResourceSetReader, which fills the private
 * tables through the Read functions. Past that check reading is lenient: a missing or mistyped
 * member becomes an empty or default value and does not fail the load. Lookups return pointers
 * into the set's own tables, so a caller must hold the shared_ptr for as long as it uses them.
 */
#include "platform/CResourceSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr const char* kFormatName = "ordova-resources";
// Compared for equality, so an older and a newer version are refused alike.
constexpr int kFormatVersion = 1;

struct KindName { std::string_view name; ControlKind kind; };
// Names match exactly, including case. A control whose kind is not listed here is dropped from its
// dialog.
constexpr std::array kControlKinds{
    KindName{"static", ControlKind::Static},     KindName{"button", ControlKind::Button},
    KindName{"defbutton", ControlKind::DefButton}, KindName{"checkbox", ControlKind::CheckBox},
    KindName{"radio", ControlKind::Radio},       KindName{"groupbox", ControlKind::GroupBox},
    KindName{"edit", ControlKind::Edit},         KindName{"combobox", ControlKind::ComboBox},
    KindName{"listbox", ControlKind::ListBox},   KindName{"listview", ControlKind::ListView},
    KindName{"tab", ControlKind::Tab},           KindName{"ipaddress", ControlKind::IpAddress},
    KindName{"updown", ControlKind::UpDown},     KindName{"progress", ControlKind::Progress},
    KindName{"datetime", ControlKind::DateTime}, KindName{"custom", ControlKind::Custom},
};

struct FlagName { std::string_view name; ControlFlag flag; };
constexpr std::array kControlFlags{
    FlagName{"disabled", CF_Disabled},   FlagName{"hidden", CF_Hidden},
    FlagName{"group", CF_Group},         FlagName{"center", CF_Center},
    FlagName{"right", CF_Right},         FlagName{"vcenter", CF_VCenter},
    FlagName{"sunken", CF_Sunken},       FlagName{"nowrap", CF_NoWrap},
    FlagName{"checked", CF_Checked},     FlagName{"pushlike", CF_PushLike},
    FlagName{"readonly", CF_ReadOnly},   FlagName{"number", CF_Number},
    FlagName{"password", CF_Password},   FlagName{"multiline", CF_Multiline},
    FlagName{"editable", CF_Editable},   FlagName{"multi", CF_Multi},
    FlagName{"gridlines", CF_GridLines}, FlagName{"alignright", CF_AlignRight},
    FlagName{"date", CF_Date},           FlagName{"time", CF_Time},
};

// Leaves kind untouched when the name is unknown, so the result must be checked before kind is
// used.
bool KindFromName(const QString& name, ControlKind& kind)
{
    // Held in a local because the string_view below points into its bytes.
    const QByteArray utf8 = name.toUtf8();
    for (const auto& entry : kControlKinds) {
        if (entry.name == std::string_view(utf8.constData(), utf8.size())) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Ors together the bits of the known names. Unknown names and entries that are not strings add
// nothing, and a repeated name does no harm: ["disabled", "disabled", "foo"] gives CF_Disabled.
unsigned FlagsFromNames(const QJsonArray& names)
{
    unsigned flags = 0;
    for (const auto& value : names) {
        const QByteArray utf8 = value.toString().toUtf8();
        for (const auto& entry : kControlFlags)
            if (entry.name == std::string_view(utf8.constData(), utf8.size()))
                flags |= entry.flag;
    }
    return flags;
}

// Menu entries carry their flags as names too, but MenuItemResource keeps them as separate bools,
// so they are tested one by one here.
bool HasFlag(const QJsonObject& object, const char* flag)
{
    return object.value(QStringLiteral("flags")).toArray().contains(QString::fromLatin1(flag));
}

// Gives the address of the stored value itself, which stays valid only while the table is not
// changed; nullptr tells a missing id from an empty entry.
template <class Table>
const typename Table::mapped_type* Find(const Table& table, int id)
{
    const auto it = table.constFind(id);
    return it == table.constEnd() ? nullptr : &*it;
}

// Ids are object keys in the packed form; anything that is not a number is skipped.
template <class Fn>
void ForEachId(const QJsonObject& table, Fn&& fn)
{
    for (auto it = table.begin(); it != table.end(); ++it) {
        bool ok = false;
        // The whole key must be a decimal number: "12" is 12, while "12a" is skipped.
        const int id = it.key().toInt(&ok);
        if (ok)
            fn(id, it.value());
    }
}

// Reads one menu level in order and calls itself for the items of each popup, so submenus nest as
// deep as the data does.
std::vector<MenuItemResource> ReadMenuItems(const QJsonArray& entries)
{
    std::vector<MenuItemResource> items;
    for (const auto& value : entries) {
        const QJsonObject entry = value.toObject();
        MenuItemResource item;
        // The order of the tests decides: separator wins over popup, and whatever is neither is
        // read as a command, with id 0 when it has none.
        if (entry.value(QStringLiteral("separator")).toBool()) {
            item.kind = MenuItemResource::Kind::Separator;
        } else if (entry.contains(QStringLiteral("popup"))) {
            item.kind = MenuItemResource::Kind::Popup;
            item.text = entry.value(QStringLiteral("popup")).toString();
            item.items = ReadMenuItems(entry.value(QStringLiteral("items")).toArray());
        } else {
            item.id = entry.value(QStringLiteral("id")).toInt();
            item.text = entry.value(QStringLiteral("text")).toString();
            item.checked = HasFlag(entry, "checked");
        }
        // Set for popups as well as commands, unlike checked, which only a command gets.
        item.grayed = HasFlag(entry, "grayed");
        items.push_back(std::move(item));
    }
    return items;
}

ToolBarResource ReadToolBar(const QJsonObject& object)
{
    ToolBarResource bar;
    // Passing the member as the fallback keeps the default size of ToolBarResource when the number
    // is missing.
    bar.buttonWidth = object.value(QStringLiteral("width")).toInt(bar.buttonWidth);
    bar.buttonHeight = object.value(QStringLiteral("height")).toInt(bar.buttonHeight);
    for (const auto& value : object.value(QStringLiteral("buttons")).toArray()) {
        const QJsonObject button = value.toObject();
        bar.buttons.push_back({button.value(QStringLiteral("id")).toInt(),
                               button.value(QStringLiteral("icon")).toString()});
    }
    return bar;
}

std::vector<AcceleratorResource> ReadAccelerators(const QJsonArray& entries)
{
    std::vector<AcceleratorResource> keys;
    for (const auto& value : entries) {
        const QJsonObject entry = value.toObject();
        keys.push_back({entry.value(QStringLiteral("key")).toString(),
                        entry.value(QStringLiteral("id")).toInt()});
    }
    return keys;
}

// The order is x, y, width, height: [10, 20, 50, 14] spans x 10 to 59. Elements missing from a
// short array read as 0.
QRect ReadRect(const QJsonArray& values)
{
    return QRect(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt());
}

// Returns false for an unknown kind before any other member is filled; the caller then discards
// the control.
bool ReadControl(const QJsonObject& object, ControlTemplate& control)
{
    if (!KindFromName(object.value(QStringLiteral("kind")).toString(), control.kind))
        return false;
    // A control without an id gets kNoControlId, not 0.
    control.id = object.value(QStringLiteral("id")).toInt(kNoControlId);
    control.rect = ReadRect(object.value(QStringLiteral("rect")).toArray());
    control.text = object.value(QStringLiteral("text")).toString();
    control.flags = FlagsFromNames(object.value(QStringLiteral("flags")).toArray());
    QVariantMap props = object.value(QStringLiteral("props")).toObject().toVariantMap();
    // List entries or column titles move out of the properties into items, so props keeps only the
    // rest. Should both keys be present, "column" replaces "item".
    for (const char* listKey : {"item", "column"}) {
        const QString key = QString::fromLatin1(listKey);
        if (props.contains(key))
            control.items = props.take(key).toStringList();
    }
    control.props = std::move(props);
    return true;
}

// The id comes from the key in the dialogs table, not from the object. Controls keep their order
// in the array.
DialogTemplate ReadDialog(int id, const QJsonObject& object)
{
    DialogTemplate dialog;
    dialog.id = id;
    dialog.size = QSize(object.value(QStringLiteral("width")).toInt(),
                        object.value(QStringLiteral("height")).toInt());
    dialog.caption = object.value(QStringLiteral("caption")).toString();
    for (const auto& value : object.value(QStringLiteral("controls")).toArray()) {
        ControlTemplate control;
        // A kind this program does not know is left out rather than guessed.
        if (ReadControl(value.toObject(), control))
            dialog.controls.push_back(std::move(control));
    }
    return dialog;
}

} // namespace

// Stands outside the unnamed namespace because CResourceSet names it as a friend; a class of that
// name inside would be a different one without access to the private tables.
class CResourceSetReader
{
public:
    // A table absent from the root reads as empty, so a root with only format and version gives a
    // valid set without entries.
    static void Read(const QJsonObject& root, CResourceSet& set)
    {
        set.m_language = root.value(QStringLiteral("language")).toString();
        ForEachId(root.value(QStringLiteral("strings")).toObject(), [&](int id, const QJsonValue& v) {
            set.m_strings.insert(id, v.toString());
        });
        ForEachId(root.value(QStringLiteral("menus")).toObject(), [&](int id, const QJsonValue& v) {
            set.m_menus.insert(id, ReadMenuItems(v.toArray()));
        });
        ForEachId(root.value(QStringLiteral("toolbars")).toObject(), [&](int id, const QJsonValue& v) {
            set.m_toolBars.insert(id, ReadToolBar(v.toObject()));
        });
        ForEachId(root.value(QStringLiteral("accelerators")).toObject(), [&](int id, const QJsonValue& v) {
            set.m_accelerators.insert(id, ReadAccelerators(v.toArray()));
        });
        ForEachId(root.value(QStringLiteral("dialogs")).toObject(), [&](int id, const QJsonValue& v) {
            set.m_dialogs.insert(id, ReadDialog(id, v.toObject()));
        });
    }
};

std::shared_ptr<const CResourceSet> CResourceSet::FromPacked(const QByteArray& packed)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(packed, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    const QJsonObject root = document.object();
    // A missing version reads as 0 and is refused too.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName)
        || root.value(QStringLiteral("version")).toInt() != kFormatVersion)
        return nullptr;
    // Filled while still non-const; the return converts it to a pointer to const, after which
    // callers can only read it.
    auto set = std::make_shared<CResourceSet>();
    CResourceSetReader::Read(root, *set);
    return set;
}

const std::vector<MenuItemResource>* CResourceSet::Menu(int id) const
{
    return Find(m_menus, id);
}

const ToolBarResource* CResourceSet::ToolBar(int id) const
{
    return Find(m_toolBars, id);
}

const std::vector<AcceleratorResource>* CResourceSet::Accelerators(int id) const
{
    return Find(m_accelerators, id);
}

const DialogTemplate* CResourceSet::Dialog(int id) const
{
    return Find(m_dialogs, id);
}

std::vector<int> CResourceSet::DialogIds() const
{
    std::vector<int> ids(m_dialogs.keyBegin(), m_dialogs.keyEnd());
    // QHash yields its keys in no particular order, so the ascending order comes from this sort.
    std::sort(ids.begin(), ids.end());
    return ids;
}
