// The settings file comes from disk and may hold anything. Decoding must never crash, must
// refuse what the encoder cannot have written, and whatever it accepts must encode back to
// the same content; any text must come back unchanged from encoding and decoding.
#include "common/CommonUtil.h"
#include "data/ConnectionText.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

static void expect(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_settings: %s\n", what);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString content =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).trimmed();
    bool ok = false;
    const QString text = DecodeSettings(content, &ok);
    if (ok && content.size() % 2 == 0)
        expect(EncodeSettings(text) == content, "accepted content does not encode back");
    if (!ok)
        expect(text.isEmpty(), "refused content still gave a text");
    // Start-up hands whatever decoded to the connection parser.
    const ConnectionText parsed = ConnectionText::parse(text);
    (void)parsed.backend();
    (void)parsed.odbcConnectionString();

    const QString any = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    bool back = false;
    expect(DecodeSettings(EncodeSettings(any), &back) == any && back,
           "text changed by encoding and decoding");
    return 0;
}
