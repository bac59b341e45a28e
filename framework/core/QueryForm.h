#pragma once
// The query-to-form convention: the common query "k=v&k=v..." becomes form fields. Split at
// every "&", split each piece at every "=", the first part names the field and the second is its
// value (a value holding "=" is cut there). Values go out as they stand, without decoding.
// Pieces without "=" are skipped (they carry no value); each caller adds its own filter.
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WWWForm.h"

namespace cc {

struct QueryFilter {
    bool skipEmptyName = true;
    std::vector<std::string> skipNames;  // e.g. "own_apps" for the age log
};

void addQueryFields(WWWForm& form, std::string_view query, const QueryFilter& filter = {});
WWWForm queryToForm(std::string_view query, const QueryFilter& filter = {});

}  // namespace cc
