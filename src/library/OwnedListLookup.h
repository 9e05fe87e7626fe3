// Lookups shared by the category tree's owning lists: an item by position
// (null outside the list) and the first item whose property has a given code
// (and text). The projection maps a list item to its TNV_Level_Property.
#pragma once

#include "library/NV_Level_Property.h"

#include <memory>
#include <vector>

template <typename T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<size_t>(index)].get();
}

template <typename T, typename Projection>
int IndexOfCodeText(const std::vector<std::unique_ptr<T>>& list, Projection propertyOf, const QString& code,
                    const QString* text = nullptr)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const TNV_Level_Property& property = propertyOf(*list[i]);
        if (property.Code() == code && (text == nullptr || property.Text() == *text))
            return static_cast<int>(i);
    }
    return -1;
}
