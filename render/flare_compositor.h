// The lens-flare compositor: draws the whole flare of the render state's `flare` record into the
// output frame, element by element in a fixed order, each under its own blend code.
#pragma once

struct CGlintRenderer;

void DrawLensFlare(CGlintRenderer& renderer);

// The two simple elements drawn by their own functions; the halo, sunshade and aperture gleam
// are drawn inside DrawLensFlare.
void DrawFascia(CGlintRenderer& renderer);
void DrawRing(CGlintRenderer& renderer);
