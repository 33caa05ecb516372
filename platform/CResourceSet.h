#pragma once

#include "platform/ResourceTemplates.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

// The resources of one language: string table, menus, tool bars, accelerator
// tables and dialog templates, read from the packed form that the resource
// packer writes. A set is immutable once read, so it may be shared between
// threads.
class CResourceSet
{
public:
    // Reads a packed set; nullptr when the data is not a packed resource set of
    // this program's format (garbled, another format or version).
    static std::shared_ptr<const CResourceSet> FromPacked(const QByteArray& packed);

    // "ja", "en", "zh" or "ko".
    QString Language() const { return m_language; }

    // The text of a string id; empty when the set lacks it.
    QString String(int id) const { return m_strings.value(id); }

    // nullptr when the set lacks the id.
    const std::vector<MenuItemResource>* Menu(int id) const;
    const ToolBarResource* ToolBar(int id) const;
    const std::vector<AcceleratorResource>* Accelerators(int id) const;
    const DialogTemplate* Dialog(int id) const;
    // The ids of every dialog template, in ascending order.
    std::vector<int> DialogIds() const;

private:
    QString m_language;
    QHash<int, QString> m_strings;
    QHash<int, std::vector<MenuItemResource>> m_menus;
    QHash<int, ToolBarResource> m_toolBars;
    QHash<int, std::vector<AcceleratorResource>> m_accelerators;
    QHash<int, DialogTemplate> m_dialogs;

    friend class CResourceSetReader;
};
