// Writes the property list of each module, built from its identity, for the resource compiler.
#include <cstdio>
#include <string>

#include "effects/blink/identity.h"
#include "effects/emitter/identity.h"
#include "effects/flare/identity.h"
#include "effects/highlights/identity.h"
#include "effects/rays/identity.h"
#include "framework/pipl.h"

int main(int argc, char** argv) {
    // Exactly one argument, the output directory, is accepted; anything else exits with code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: pipl_gen OUTDIR\n");
        return 2;
    }
    const CModuleIdentity* identities[] = {&kEmitterIdentity, &kRaysIdentity, &kFlareIdentity,
                                           &kHighlightsIdentity, &kBlinkIdentity};
    for (const CModuleIdentity* identity : identities) {
        std::string name = identity->moduleFileName;
        // The name is cut at its first dot, so "a.b.c" gives "a.pipl"; a name without a dot stays
        // whole because find returns npos.
        name = name.substr(0, name.find('.'));
        const std::string path = std::string(argv[1]) + "/" + name + ".pipl";
        const std::vector<uint8_t> bytes = BuildPiPL(*identity);
        FILE* file = std::fopen(path.c_str(), "wb");
        // A failed open or short write exits with 1 at once, leaving any files already written for
        // earlier modules in place.
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return 1;
        std::fclose(file);
    }
    return 0;
}
