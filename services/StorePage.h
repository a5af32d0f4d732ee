#pragma once
// Store pages of games: the app store's details page "<store host>/store/apps/details?id=<app id>",
// on the same store host as the game's own page (MConstants::RATE_US).
#include <string>
#include <string_view>

namespace store_page {

/// The store host the game's own page uses ("https://host").
std::string Host();
/// The store page of `applicationId`.
std::string For(std::string_view applicationId);
/// An application id: dot-separated parts of letters, digits and underscores, starting with a letter.
bool IsApplicationId(std::string_view id);
/// True only for the exact store page of a well-formed application id on the store host.
bool IsStorePage(std::string_view link);

}  // namespace store_page
