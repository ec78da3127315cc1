// libFuzzer target: a Syzygy table file. The first byte names the table (see TableNames), the
// rest is the file. Its layout is read and values decoded at indices over every stream; then
// the file goes into a folder (a WDL file alone, a DTZ file beside the real WDL file of its
// seed) and positions of its material are probed. A bad file must be left out, never read
// past or crash the prober, and a probe must leave the position as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "board/makemove.h"
#include "harness.h"
#include "syzygy/tablebase.h"
#include "syzygy/tablefile.h"
#include "syzygy/tablematerial.h"

namespace {

const char* const TableNames[] = {"KQvK.rtbw", "KQvK.rtbz", "KRvK.rtbw",  "KRvK.rtbz",
                                  "KPvK.rtbw", "KPvK.rtbz", "KBvKP.rtbw", "KBvKP.rtbz"};
constexpr int TableCount = sizeof TableNames / sizeof TableNames[0];

void Ignore(const char*) {}
const TextSink QuietSink{Ignore, nullptr};

// The seed of a name without its first byte: the real file, for a DTZ file's WDL partner.
std::string SeedFile(const std::string& name) {
    std::ifstream in("fuzz/seeds/syzygy/" + name, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    return bytes.empty() ? bytes : bytes.substr(1);
}

void DecodeEverywhere(const uint8_t* data, size_t size, TableKind kind,
                      const TableMaterial& material) {
    TableLayout layout;
    std::string problem;
    if (!ReadTableLayout(data, size, kind, material, layout, problem)) return;
    for (int side = 0; side < layout.sides; ++side) {
        for (int file = 0; file < layout.files; ++file) {
            const ValueStream& stream = layout.streams[side][file];
            uint64_t positions = stream.groups.factor[stream.groups.groupCount];
            for (uint64_t k = 0; k < 64; ++k) {
                int value = StoredValue(data, stream, positions / 64 * k + k);
                if (kind == TableKind::Dtz && value >= 0) {
                    for (int wdl : {-2, -1, 1, 2}) DtzPlies(data, stream, value, wdl);
                }
            }
        }
    }
}

// Positions of the material, the same ones at every call.
void ProbePositions(const TableMaterial& material) {
    std::mt19937 random(7);
    Position pos;
    for (int tries = 0; tries < 48; ++tries) {
        if (!RandomSetUp(material, random, pos)) continue;
        uint64_t key = PositionKey(pos);
        WdlOutcome wdl;
        int dtz;
        bool known = ProbeWdl(pos, &wdl);
        if (known && (wdl < WdlLoss || wdl > WdlWin)) __builtin_trap();
        if (ProbeDtz(pos, &dtz) && (dtz < -1100 || dtz > 1100)) __builtin_trap();
        if (PositionKey(pos) != key || !IsConsistent(pos)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    if (size < 1) return 0;
    std::string name = TableNames[data[0] % TableCount];
    bool wdl = name.back() == 'w';
    TableMaterial material;
    if (!ParseTableName(name.substr(0, name.size() - 5).c_str(), material)) __builtin_trap();
    DecodeEverywhere(data + 1, size - 1, wdl ? TableKind::Wdl : TableKind::Dtz, material);

    std::string path = WriteScratchFile(name.c_str(), data + 1, size - 1);
    std::string partner;
    if (!wdl) {
        std::string wdlName = name.substr(0, name.size() - 1) + "w";
        std::string bytes = SeedFile(wdlName);
        partner = WriteScratchFile(wdlName.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                   bytes.size());
    }
    std::string folder = path.substr(0, path.rfind('/'));
    InitTablebases(folder.c_str(), &QuietSink);
    ProbePositions(material);
    ReportTablebaseProblems(QuietSink);
    InitTablebases("");
    unlink(path.c_str());
    if (!partner.empty()) unlink(partner.c_str());
    return 0;
}
