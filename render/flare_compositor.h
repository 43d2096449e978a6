// The lens-flare compositor: draws the whole flare of a settings record into the renderer's
// frame, element by element in a fixed order, each under its own blend code.
#pragma once

struct CGlintRenderer;
struct CLensFlareParams;

// Sets the renderer's modulation group from the record, then draws the ten elements.
void DrawLensFlare(CGlintRenderer& renderer, const CLensFlareParams& flare);

// The two simple elements drawn by their own functions; the halo, sunshade and aperture gleam
// are drawn inside DrawLensFlare.
void DrawFascia(CGlintRenderer& renderer, const CLensFlareParams& flare);
void DrawRing(CGlintRenderer& renderer, const CLensFlareParams& flare);
