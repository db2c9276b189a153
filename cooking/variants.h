// The six biryanis: the names the selection buttons carry and pato holds
// (compared exactly), and what each one changes further down the flow.
#pragma once

namespace game {

struct Variant {
  const char* name;
  int dishPicture;  // into toping_br's Biryani pictures (not in the order of the variants)
  bool withPotato;  // the board cuts a potato and the pan takes it
};

constexpr Variant kVariants[] = {
    {"Mumbai", 0, false}, {"Hyderabad", 2, false}, {"Lucknow", 1, false},
    {"Lahore", 4, false}, {"Karachi", 3, false},   {"Aloo", 5, true},
};

// The variant GameManager1::pato names, or null when it names none.
const Variant* chosenVariant();
bool chosenWithPotato();

}  // namespace game
