/*
 * Turns form fields into a URL-encoded body and back. encode() escapes each name and value before
 * joining them, and decode() splits on the separators before unescaping, so a "&" or "=" inside a
 * value survives the round trip.
 */
#include "platform/net/WWWForm.h"

namespace cc {

namespace {
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// "a b&c" becomes "a+b%26c". The loop reads unsigned bytes, so c >> 4 stays within 0..15 for bytes
// above 127 too.
std::string WWWForm::escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (unreserved(c)) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WWWForm::unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // An escape needs two hex digits after the "%". "%41" gives "A", while "%4" at the end or
        // "%zz" falls through and is copied.
        if (c == '+') out += ' ';
        else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                 hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else out += c;
    }
    return out;
}

std::string WWWForm::encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        out += escape(name);
        out += '=';
        out += escape(value);
    }
    return out;
}

std::vector<WWWForm::Field> WWWForm::decode(const std::string& body) {
    std::vector<Field> out;
    size_t pos = 0;
    // After the last piece pos is one past the size, which ends the loop. Empty pieces are
    // skipped, so "a=1&&b" gives a with "1" and b with an empty value.
    while (pos <= body.size()) {
        size_t amp = body.find('&', pos);
        if (amp == std::string::npos) amp = body.size();
        std::string piece = body.substr(pos, amp - pos);
        if (!piece.empty()) {
            // Only the first "=" separates: "a=b=c" is the name a with the value "b=c".
            size_t eq = piece.find('=');
            if (eq == std::string::npos) out.emplace_back(unescape(piece), "");
            else out.emplace_back(unescape(piece.substr(0, eq)), unescape(piece.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return out;
}

}  // namespace cc
