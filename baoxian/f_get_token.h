// f_get_token: splits the first token off a text. The token is what stands before the first occurrence
// of the separator; the source keeps what follows the separator's first character. A source without the
// separator is the token as a whole and becomes empty; a null source or separator gives a null token and
// leaves a null source. Positions count characters.
#pragma once

#include <optional>
#include <string>

std::optional<std::string> f_get_token(std::optional<std::string>& szsource,
                                       const std::optional<std::string>& szseparator);
