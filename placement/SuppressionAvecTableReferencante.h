#pragma once
// The where-used check run before resources, subjects, course typologies,
// weightings or students are deleted: which of the items may go, and, as
// French lines ready to append to a message, where the others are still used
// (blocking uses) and which uses only deserve a warning. The check walks the
// references the tables declare to the items' table; each table also decides
// whether one of its articles may be deleted at all (PeutSupprimerArticle).
// The business services know it as ArticlesSupprimables.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kc {

class TXiClientServeur_;

// The label of a referencing table ("- dans des cours"...); empty for a
// table that has none.
std::string LibelleTableReferencante(const TXiClientServeur_* ATableReferencante);

// AArticles are numbers of ATable. ASupprimables: the numbers its table
// accepts to delete and that no blocking table uses, ascending, each once.
// Each message: one line per label of the tables met (blocking ones, or, for
// items not blocked, the warning ones), in the labels' sorted order, each as
// eight blanks, the label and CR LF, the whole preceded by CR LF; empty when
// no label. Tables whose items have no blocking or warning tables give two
// empty texts.
void ListerReferencesAvantSuppression(std::span<const uint32_t> AArticles, TXiClientServeur_* ATable,
                                      std::string& AMessageBloquant, std::string& AMessageAvertissement,
                                      std::vector<uint32_t>& ASupprimables);

}  // namespace kc
