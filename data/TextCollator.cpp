/*
 * Orders windows-1252 text by ICU's Spanish rules, either by comparing two texts directly or
 * through byte keys. Both ways turn the text into UTF-16 first and use the same collator, so
 * comparing two keys byte by byte gives the same order as compare().
 */
#include "data/TextCollator.h"

#include <stdexcept>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucol.h>

struct TextCollator::Impl {
    UCollator* collator = nullptr;
    UConverter* converter = nullptr;

    std::u16string toUtf16(std::string_view bytes) const {
        std::u16string out(bytes.size(), u'\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x80) {
                out[i] = c;
                continue;
            }
            UErrorCode status = U_ZERO_ERROR;
            const char* in = bytes.data() + i;
            UChar target[2];
            UChar* outPtr = target;
            // One byte goes in with the flush flag set, so no state carries over to the next, and
            // one unit is stored per byte; '?' stands in when nothing comes out.
            ucnv_toUnicode(converter, &outPtr, target + 2, &in, in + 1, nullptr, true, &status);
            out[i] = outPtr > target ? static_cast<char16_t>(target[0]) : u'?';
        }
        return out;
    }
};

TextCollator::TextCollator(bool caseInsensitive) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator = ucol_open("es", &status);
    if (U_FAILURE(status))
        throw std::runtime_error("Spanish collation unavailable");
    // Secondary strength ignores case but not accents: "Ana" equals "ANA" yet differs from "Aná".
    // Tertiary strength tells case apart as well.
    ucol_setStrength(impl_->collator, caseInsensitive ? UCOL_SECONDARY : UCOL_TERTIARY);
    status = U_ZERO_ERROR;
    impl_->converter = ucnv_open("windows-1252", &status);
    if (U_FAILURE(status))
        throw std::runtime_error("windows-1252 converter unavailable");
}

TextCollator::~TextCollator() {
    ucol_close(impl_->collator);
    ucnv_close(impl_->converter);
}

int TextCollator::compare(std::string_view a, std::string_view b) const {
    const std::u16string ua = impl_->toUtf16(a);
    const std::u16string ub = impl_->toUtf16(b);
    return ucol_strcoll(impl_->collator, reinterpret_cast<const UChar*>(ua.data()),
                        static_cast<int32_t>(ua.size()), reinterpret_cast<const UChar*>(ub.data()),
                        static_cast<int32_t>(ub.size()));
}

std::string TextCollator::sortKey(std::string_view text) const {
    const std::u16string u = impl_->toUtf16(text);
    std::string key(u.size() * 4 + 16, '\0');
    for (;;) {
        const int32_t needed = ucol_getSortKey(
            impl_->collator, reinterpret_cast<const UChar*>(u.data()), static_cast<int32_t>(u.size()),
            reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        // The needed size counts the terminating 0 and may exceed the buffer, whose contents are
        // then unusable. Ten characters start with 56 bytes; if 60 are needed, the buffer grows to
        // 60 and the second pass returns 59.
        if (static_cast<std::size_t>(needed) <= key.size()) {
            key.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0)); // drop the terminating 0
            return key;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}
