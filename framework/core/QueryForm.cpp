/*
 * Cuts a query string into name and value pairs and adds those that pass the filter to a form.
 */
#include "framework/core/QueryForm.h"

#include <algorithm>

namespace cc {

void addQueryFields(WWWForm& form, std::string_view query, const QueryFilter& filter) {
    size_t pos = 0;
    // The "<=" admits an empty last piece, which has no "=" and is skipped; the position then
    // passes the end and stops the loop.
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string_view::npos) amp = query.size();
        std::string_view piece = query.substr(pos, amp - pos);
        pos = amp + 1;
        size_t eq = piece.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = piece.substr(0, eq);
        std::string_view rest = piece.substr(eq + 1);
        // "a=1=2&b&c=" gives a with "1" and c with an empty value.
        std::string_view value = rest.substr(0, rest.find('='));
        if (filter.skipEmptyName && name.empty()) continue;
        if (std::find(filter.skipNames.begin(), filter.skipNames.end(), name) != filter.skipNames.end()) continue;
        form.addField(std::string(name), std::string(value));
    }
}

WWWForm queryToForm(std::string_view query, const QueryFilter& filter) {
    WWWForm form;
    addQueryFields(form, query, filter);
    return form;
}

}  // namespace cc
