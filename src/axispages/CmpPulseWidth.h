// The pulse width of the position-compare output (CMP): the items of the page's width list and the
// values the axis record stores for them, in units of 1.5 us (0: as wide as the command pulse).
#pragma once

// The value stored for item `index` of the width list; 0 for an index outside the eight items.
int ComboIdx2CmpPwidth(int index);
// The item that shows a stored value: the item of the largest listed value not above it (compared as
// signed numbers), so a value not in the list shows its nearest lower width and a negative one "1.5 us".
int CmpPwidth2ComboIdx(int value);
