#pragma once
// Fields of a URL-encoded form post, in the order they were added. Names may repeat; every
// field is sent.
#include <string>
#include <utility>
#include <vector>

namespace cc {

class WWWForm {
public:
    using Field = std::pair<std::string, std::string>;

    void addField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    void addField(std::string name, int value) { addField(std::move(name), std::to_string(value)); }
    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    size_t size() const { return fields_.size(); }

    // application/x-www-form-urlencoded body: name=value pairs joined by "&".
    std::string encode() const;
    // Percent-encoding of one name or value (unreserved characters stay, space becomes "+").
    static std::string escape(const std::string& text);
    // The reverse, for servers; malformed escapes are kept as they stand.
    static std::string unescape(const std::string& text);
    // Splits an encoded body back into fields, keeping order and repeats.
    static std::vector<Field> decode(const std::string& body);

private:
    std::vector<Field> fields_;
};

}  // namespace cc
