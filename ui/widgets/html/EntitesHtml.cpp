/*
 * Keeps the shared entity table in a file-local singleton: GetEntitesHtmlParDefaut hands it out,
 * Finaliser releases it.
 */
#include "ui/widgets/html/EntitesHtml.h"

#include <string_view>

namespace kc::ui {

namespace {

constinit TEtatSingleton<TEntitesHtml> gEntitesHtmlParDefaut(&TEntitesHtmlParDefaut::Finaliser);

}  // namespace

void TEntitesHtmlParDefaut::Finaliser() { gEntitesHtmlParDefaut.Liberer(); }

TEntitesHtml& GetEntitesHtmlParDefaut() { return gEntitesHtmlParDefaut.Obtenir(); }

}  // namespace kc::ui
