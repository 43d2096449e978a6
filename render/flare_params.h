// Settings of the lens flare, filled by the lens-flare render and its interface rules.
#pragma once

struct CLensFlareParams {};
