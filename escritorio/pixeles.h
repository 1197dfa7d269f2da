#pragma once

// The layouts are drawn in twips; Qt takes device-independent pixels, 15 twips each.
constexpr int Pixeles(int twips) { return (twips * 2 + 15) / 30; }
