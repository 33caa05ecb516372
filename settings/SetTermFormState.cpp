#include "settings/SetTermFormState.h"

std::array<int, SetTermId::kUnitItemPlaces> DefaultUnitItems()
{
    // CT-T, CT-1, CUTA, PL-P, AL-P, AL-C, AL-S1, AL-S2, AVG and the pulse width.
    constexpr int kPerUnit[] = {0, 1, 5, 6, 7, 8, 18, 19, 24, 28};
    constexpr int kUnitKindPlace = 30;
    std::array<int, SetTermId::kUnitItemPlaces> places{};
    places.fill(-1);
    for (const int index : kPerUnit)
        places[static_cast<std::size_t>(index)] = index;
    places[SetTermId::kUnitKindIndex] = kUnitKindPlace;
    return places;
}
