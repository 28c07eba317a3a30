// finder_search: the search of the vehicle finders, shared by the finder and the boxes that open it preset
// to a text. A search keeps the rows of the finder's list whose plate (or owner) contains the text, Latin
// letters in any case; "%" and "_" keep their wildcard meaning (a quote or "\" is an ordinary character).
// A box that opens a finder on several vehicles asks `finder_offers` first: a finder never opens on an
// empty list, so what its search keeps of the list is what the box counts on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The list every finder the search boxes open shows: the vehicles of the register that are not laid up.
inline constexpr const char* kFinderList = "dw_cheliang_list";

// The filter that keeps the rows whose `column` contains `text` anywhere, Latin letters in any case.
std::string finder_contains_filter(std::string_view column, std::string_view text);

// The column a preset kind searches: "车号尾数" the plate (车牌号码), "车主姓名" the owner (车主姓名);
// null for any other kind, which shows the whole list.
const char* finder_kind_column(std::string_view kind);

// The rows the finder over `list` shows opened preset to `text` by `kind` (the whole list for a kind that
// searches no column, or an empty text); null on a failed read, which is reported.
std::optional<long> finder_offers(std::string_view list, std::string_view kind, std::string_view text);
