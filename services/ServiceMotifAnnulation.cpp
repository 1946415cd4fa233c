// The cancellation-reason service.
#include "services/ServiceMotifAnnulation.h"

#include "model/AnnulationsCours.h"
#include "model/BaseXiKC.h"
#include "netbase/SerialisateursArticles.h"
#include "placement/ResultatsBase.h"
#include "services/OperationTableau.h"

namespace kc {

// Builds a code of at most four UTF-16 units from the start of the label, capitalising only the
// ASCII letters: "Malade" gives "MALA". Accented letters are copied as they are, and an empty
// label gives an empty code.
std::string CodeMotifAnnulation(const std::string& libelle) {
  std::string code;
  int unites = 0;
  for (size_t i = 0; i < libelle.size();) {
    // Unsigned, because a plain char may be negative above 0x7F and the length tests would then
    // take every such byte for ASCII.
    const auto octet = static_cast<unsigned char>(libelle[i]);
    // The length of the UTF-8 sequence and its UTF-16 code units.
    const size_t longueur = octet < 0x80 ? 1 : octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC0 ? 2 : 1;
    const int u = longueur == 4 ? 2 : 1;
    // A character is never split: after three letters, one that needs two units would make five,
    // so the code stops at three. It stops there for good, even if a shorter character follows.
    if (unites + u > 4) break;
    unites += u;
    if (octet >= 'a' && octet <= 'z')
      code += static_cast<char>(octet - 'a' + 'A');
    else
      code.append(libelle, i, longueur);
    // A sequence cut short at the end of the label does no harm: append stops at the end of the
    // string and the loop ends once i reaches or passes it.
    i += longueur;
  }
  return code;
}

void TServiceMotifAnnulation::DeclarerService() {
  DeclarerServiceMetier<IServiceMotifAnnulation>([this](IInfoServiceInvocable& info) {
    TXiMotifAnnulation* motifs = BaseXiKC()->XiMotifAnnulation();
    DefinirSerialisateurNumeroArticle(info, "Creer", "ANumeroCree", motifs);
    for (const char* operation : {"ModifierLibelle", "ModifierLibelleProf", "ModifierLibellePublic",
                                  "ModifierLibelleSalle", "ModifierCodeProf", "ModifierCodePublic",
                                  "ModifierCodeSalle", "ModifierEstDefaut", "Supprimer"})
      DefinirSerialisateurNumeroArticle(info, operation, "ANumeroMotifAnnulation", motifs);
    DefinirSerialisateurNumeroArticle(info, "SupprimerTableau", "ATableauMotifsAnnulation.Elements", motifs);
  });
}

// Clears the default mark from every reason that has it, except garde; 0 spares none. Callers run
// it in the transaction that sets the new mark, so a failure between the two does not leave the
// table without a default.
void TServiceMotifAnnulation::EnleverMarquesDefaut(uint32_t garde) {
  TXiMotifAnnulation* motifs = BaseXiKC()->XiMotifAnnulation();
  for (uint32_t n : motifs->FIndexEstDefaut->ListeNumerosDe(&TypeMotifAnnulation::EstDefaut, true))
    if (n != garde) ModifierArticle(*motifs, n, false, [](TypeMotifAnnulation& m) { m.EstDefaut = false; });
}

// Common path of the seven text operations, which differ only in the field pointed to. The text is
// stored as given: a code set this way is neither cut to four units nor capitalised.
void TServiceMotifAnnulation::ModifierTexte(uint32_t motif, std::string TypeMotifAnnulation::*champ,
                                            const std::string& texte) {
  ModifierArticle(*BaseXiKC()->XiMotifAnnulation(), motif, true, [&](TypeMotifAnnulation& m) { m.*champ = texte; });
}

void TServiceMotifAnnulation::Creer(const std::string& AMotif, bool AEstDefaut, uint32_t& ANumeroCree) {
  ANumeroCree = 0;
  TXiMotifAnnulation* motifs = BaseXiKC()->XiMotifAnnulation();
  TypeMotifAnnulation m;
  motifs->InitialiserArticle(m);
  // One text fills the four labels and, shortened, the three codes. They are independent
  // afterwards: changing one later does not touch the others.
  m.Libelle = m.LibelleProf = m.LibellePublic = m.LibelleSalle = AMotif;
  m.CodeProf = m.CodePublic = m.CodeSalle = CodeMotifAnnulation(AMotif);
  m.EstDefaut = AEstDefaut;
  // A reason that is not the default needs a single write, hence no explicit transaction.
  if (!AEstDefaut) {
    ANumeroCree = motifs->Creer(m);
    return;
  }
  uint32_t cree = 0;
  ExecuterEnTransaction([&] {
    // The new reason has no number yet, so there is none to spare.
    EnleverMarquesDefaut(0);
    cree = motifs->Creer(m);
  });
  // Handed over only after the transaction has ended, so a creation that fails leaves the caller
  // with 0.
  ANumeroCree = cree;
}

void TServiceMotifAnnulation::ModifierLibelle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::Libelle, AMotif);
}

void TServiceMotifAnnulation::ModifierLibelleProf(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::LibelleProf, AMotif);
}

void TServiceMotifAnnulation::ModifierLibellePublic(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::LibellePublic, AMotif);
}

void TServiceMotifAnnulation::ModifierLibelleSalle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::LibelleSalle, AMotif);
}

void TServiceMotifAnnulation::ModifierCodeProf(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::CodeProf, AMotif);
}

void TServiceMotifAnnulation::ModifierCodePublic(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::CodePublic, AMotif);
}

void TServiceMotifAnnulation::ModifierCodeSalle(uint32_t ANumeroMotifAnnulation, const std::string& AMotif) {
  ModifierTexte(ANumeroMotifAnnulation, &TypeMotifAnnulation::CodeSalle, AMotif);
}

void TServiceMotifAnnulation::ModifierEstDefaut(uint32_t ANumeroMotifAnnulation) {
  TXiMotifAnnulation* motifs = BaseXiKC()->XiMotifAnnulation();
  ExecuterEnTransaction([&] {
    // The current default cannot be chosen again. This operation has no way to simply remove the
    // mark: it passes to another reason when that one is named here or created as default.
    if (ANumeroMotifAnnulation != 0 && motifs->GetMotifParDefaut() == ANumeroMotifAnnulation)
      LeverResultat<TResultatBaseModificationElementParDefautImpossible>();
    EnleverMarquesDefaut(ANumeroMotifAnnulation);
    ModifierArticle(*motifs, ANumeroMotifAnnulation, false, [](TypeMotifAnnulation& m) { m.EstDefaut = true; });
  });
}

void TServiceMotifAnnulation::Supprimer(uint32_t ANumeroMotifAnnulation) {
  TBaseXiKC* b = BaseXiKC();
  TXiMotifAnnulation* motifs = b->XiMotifAnnulation();
  VerifierSuppressionArticle(*motifs, ANumeroMotifAnnulation);
  ExecuterEnTransaction([&] {
    // To delete the default reason, another must first be made the default.
    if (motifs->GetMotifParDefaut() == ANumeroMotifAnnulation) LeverResultat<TResultatBaseArticleParDefaut>();
    // A reason still referred to by a course cancellation is kept, so no cancellation is left
    // pointing to a deleted reason.
    if (!b->XiAnnulationCours()->GetAnnulationsDeMotif(ANumeroMotifAnnulation).empty())
      LeverResultat<TResultatBaseSuppressionElementImpossible>();
    motifs->SupprimerArticle(ANumeroMotifAnnulation);
  });
}

Intf<IResultat> TServiceMotifAnnulation::SupprimerTableau(std::span<const uint32_t> ATableauMotifsAnnulation,
                                                          TypeOptionOperationTableau AOption) {
  // Each number goes through Supprimer with its checks and its own transaction call, so the
  // default or a reason in use is refused as an element of the array.
  return ExecuterOperationTableau(TypeGenreOperationTableau::Suppression, BaseXiKC()->XiMotifAnnulation(),
                                  ATableauMotifsAnnulation, AOption, [&](uint32_t n) { Supprimer(n); });
}

}  // namespace kc
