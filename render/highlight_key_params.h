// Settings of the highlight keying, filled by the highlights render.
#pragma once

struct CHighlightKeyParams {};
