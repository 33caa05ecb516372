/*
 * Keeps each model's name and answer code in one constant table and turns user text back into a
 * model. The unit letter checks stand apart from the table. Nothing here holds state, so the calls
 * need no order.
 */
#include "tools/metersim/Model.h"

#include <array>

namespace metersim {

namespace {

struct ModelInfo {
    Model model;
    const char* name;
    int modelCode;
};

// QZ6D has no code of its own in the program's table; 9920 maps to the
// program's fallback type, which is what a real unknown code would do.
constexpr std::array<ModelInfo, kModelCount> kModels{{
    {Model::QZ6C, "QZ6C", 9911},
    {Model::QZ6CPulse, "QZ6C-P", 9911},
    {Model::QZ6D, "QZ6D", 9920},
    {Model::QZ9H, "QZ9H", 9912},
    {Model::QZ2E, "QZ2E", 9913},
    {Model::QZ3T, "QZ3T", 9914},
    {Model::QZ5P, "QZ5P", 9940},
}};

const ModelInfo& info(Model model)
{
    // The enum value is the row index, so kModels must stay in enum order: QZ2E is 4 and takes the
    // fifth row.
    return kModels[static_cast<size_t>(model)];
}

} // namespace

QString modelName(Model model)
{
    return QString::fromLatin1(info(model).name);
}

std::optional<Model> parseModel(QStringView text)
{
    for (const ModelInfo& m : kModels) {
        if (text.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return m.model;
    }
    if (text.compare(QLatin1String("QZ6C-PULSE"), Qt::CaseInsensitive) == 0)
        return Model::QZ6CPulse;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && number >= 0 && number < kModelCount)
        return static_cast<Model>(number);
    return std::nullopt;
}

int defaultModelCode(Model model)
{
    return info(model).modelCode;
}

bool measuresPower(char unitKind)
{
    return unitKind == kPowerUnit || unitKind == kPulseOutputUnit;
}

bool isUnitKind(char unitKind)
{
    // Holds only while the four unit letters are consecutive, 'B' to 'E'.
    return unitKind >= kPowerUnit && unitKind <= kPulseOutputUnit;
}

bool validUnitKinds(QByteArrayView kinds)
{
    // kMaxUnits counts the main unit too, so seven letters pass and eight are refused. An empty
    // list is valid.
    if (kinds.size() >= kMaxUnits)
        return false;
    for (char kind : kinds) {
        if (!isUnitKind(kind))
            return false;
    }
    return true;
}

} // namespace metersim
