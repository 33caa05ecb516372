#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

// The resources of one language as plain data: menus, tool bars, accelerator
// tables and dialog templates, keyed by the system's numeric ids. The widget
// side (platform/MenuResources.h, platform/DialogResources.h) builds Qt
// objects from them.

// The control id of static texts that nobody addresses.
inline constexpr int kNoControlId = -1;

struct MenuItemResource
{
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;                            // command id of a Command
    QString text;                          // with "&" before the mnemonic
    bool checked = false;
    bool grayed = false;
    std::vector<MenuItemResource> items;   // entries of a Popup
};

struct ToolBarButtonResource
{
    int id = 0;       // command id; 0 for a separator
    QString icon;     // picture name, found as :/icons/<icon>.svg or .png
};

struct ToolBarResource
{
    int buttonWidth = 16;
    int buttonHeight = 16;
    std::vector<ToolBarButtonResource> buttons;
};

struct AcceleratorResource
{
    QString keys;     // portable key sequence text, such as "Ctrl+O" or "Shift+F6"
    int id = 0;       // command id
};

enum class ControlKind
{
    Static, Button, DefButton, CheckBox, Radio, GroupBox, Edit, ComboBox, ListBox,
    ListView, Tab, IpAddress, UpDown, Progress, DateTime, Custom,
};

// Control styles; which ones a kind honours is listed in resources/README.md.
enum ControlFlag : unsigned
{
    CF_Disabled   = 1u << 0,
    CF_Hidden     = 1u << 1,
    CF_Group      = 1u << 2,    // starts a group of radio buttons
    CF_Center     = 1u << 3,
    CF_Right      = 1u << 4,
    CF_VCenter    = 1u << 5,
    CF_Sunken     = 1u << 6,
    CF_NoWrap     = 1u << 7,
    CF_Checked    = 1u << 8,
    CF_PushLike   = 1u << 9,
    CF_ReadOnly   = 1u << 10,
    CF_Number     = 1u << 11,   // edit accepting digits only
    CF_Password   = 1u << 12,
    CF_Multiline  = 1u << 13,
    CF_Editable   = 1u << 14,   // combo box with an edit field
    CF_Multi      = 1u << 15,   // several selected rows
    CF_GridLines  = 1u << 16,
    CF_AlignRight = 1u << 17,   // up-down button snapped to its buddy's right edge
    CF_Date       = 1u << 18,
    CF_Time       = 1u << 19,
};

struct ControlTemplate
{
    ControlKind kind = ControlKind::Static;
    int id = kNoControlId;
    QRect rect;                 // dialog units
    QString text;
    unsigned flags = 0;         // ControlFlag bits
    QStringList items;          // combo, list box and tab entries; list view columns
    QVariantMap props;          // "buddy", "min", "max", "limit"; a custom control's "class" and properties

    bool Has(ControlFlag flag) const { return (flags & flag) != 0; }
};

struct DialogTemplate
{
    int id = 0;
    QSize size;                 // dialog units
    QString caption;
    std::vector<ControlTemplate> controls;
};
