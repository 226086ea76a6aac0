/*
 * Allows a navigation, in the main frame or not, only within the packed origin.
 */
#include "hub_page.h"

#include "asset_scheme.h"

bool HubPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  return AssetSchemeHandler::is_packed_page(url);
}
