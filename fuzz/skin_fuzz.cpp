// The skin parameter reader on any parameter file, the value readers on any text, and
// ClampColor on any number.

#include "fuzzsupport.h"
#include "platform/textcodec.h"
#include "skin/skinparameters.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        const qint32 color = ClampColor(number);
        FUZZ_CHECK(color >= 0 && color <= MaxColorNumber);
        if (number >= 0 && number <= MaxColorNumber)
            FUZZ_CHECK(std::fabs(color - number) < 1);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeAnsi(bytes);
    const qint32 color = SkinColorFromText(text);
    FUZZ_CHECK(color >= 0 && color <= MaxColorNumber);
    SkinFlagFromText(text);
    SkinCodeFromText(text);
    SkinRoundingFromText(text);
    SkinFontSizeFromText(text);

    fuzz::WriteScratchFile(QStringLiteral("Skins/Any/config.ini"), bytes);
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("/Skins/Any/");
    // Each typed reader is the key's text read once and then converted, so the file is read once
    // per key here and the conversions applied to that text; one key, picked by the input, goes
    // through every typed reader as the program calls them.
    for (const SkinKeyInfo& info : AllSkinKeys()) {
        const QString stored = ReadSkinText(folder, info.id);
        const qint32 read = SkinColorFromText(stored);
        FUZZ_CHECK(read >= 0 && read <= MaxColorNumber);
        SkinFlagFromText(stored);
        SkinCodeFromText(stored);
        SkinRoundingFromText(stored);
        SkinFontSizeFromText(stored);
    }
    const SkinKey picked = static_cast<SkinKey>(size == 0 ? 0 : data[0] % SkinKeyCount);
    const qint32 read = ReadSkinColor(folder, picked);
    FUZZ_CHECK(read >= 0 && read <= MaxColorNumber);
    ReadSkinFlag(folder, picked);
    ReadSkinCode(folder, picked);
    ReadSkinRounding(folder, picked);
    ReadSkinFontSize(folder, picked);
    return 0;
}
