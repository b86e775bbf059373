#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/message_support.h"
#include "models/enums.h"
#include "models/menu.h"
#include "util/result.h"

// The menu screen and the menu filters: update_menu.
// Each kind is a plain value; its place in the catalogue (app/message.h) is its tag.
struct MenuMessages {
  struct MenuSearchChanged {
    std::string text{};
    bool operator==(const MenuSearchChanged&) const = default;
  };
  struct CategoryFilterSelected {
    std::string category{};  // a category name or kAllCategories
    bool operator==(const CategoryFilterSelected&) const = default;
  };
  struct NewMenuItemPressed {
    bool operator==(const NewMenuItemPressed&) const = default;
  };
  struct EditMenuItemPressed {
    MenuItem item{};
    bool operator==(const EditMenuItemPressed&) const = default;
  };
  struct MenuItemNameChanged {
    std::string text{};
    bool operator==(const MenuItemNameChanged&) const = default;
  };
  struct MenuItemCategorySelected {
    MenuCategory category{};
    bool operator==(const MenuItemCategorySelected&) const = default;
  };
  struct NewCategoryNameChanged {
    std::string text{};
    bool operator==(const NewCategoryNameChanged&) const = default;
  };
  struct AddCategoryPressed {
    bool operator==(const AddCategoryPressed&) const = default;
  };
  struct CategoryAdded {
    Result<MenuCategory> result{};
    bool operator==(const CategoryAdded&) const = default;
  };
  struct MenuItemPriceChanged {
    std::string text{};
    bool operator==(const MenuItemPriceChanged&) const = default;
  };
  struct MenuItemStatusSelected {
    MenuItemStatus status{};
    bool operator==(const MenuItemStatusSelected&) const = default;
  };
  struct MenuItemFormCancelled {
    bool operator==(const MenuItemFormCancelled&) const = default;
  };
  struct MenuItemFormSubmitted {
    bool operator==(const MenuItemFormSubmitted&) const = default;
  };
  struct MenuItemSaved {
    Result<std::vector<MenuItem>> result{};
    bool operator==(const MenuItemSaved&) const = default;
  };

  using Kinds = std::variant<MenuSearchChanged, CategoryFilterSelected, NewMenuItemPressed,
                             EditMenuItemPressed, MenuItemNameChanged, MenuItemCategorySelected,
                             NewCategoryNameChanged, AddCategoryPressed, CategoryAdded,
                             MenuItemPriceChanged, MenuItemStatusSelected, MenuItemFormCancelled,
                             MenuItemFormSubmitted, MenuItemSaved>;
};

// One message of this area, as update_menu receives it.
using MenuMessage = MenuMessages::Kinds;
