/*
 * Keeps the tables of sent letters and sent SMS, finds their articles by template, recipient or
 * target, and words the media a letter went out by. A recipient or target is a number plus a
 * genre, since the number alone does not tell which kind of individual it names. The lookups work
 * on the genre as a stored integer; the derived tables accept the enumeration, convert it with
 * GenreStocke and pass it on.
 */
#include "model/MessagesEnvoyes.h"

#include "app/langue/ChainesRessources.h"

namespace kc {

// A medium is named only if its flag is true and the set contains it. With letter and e-mail in
// the set and both flags true, the result is the two labels joined by the conjunction; with
// courriel false, only the first remains. The result is empty when nothing qualifies.
std::string MediaLettreEnvoyeeEnTexte(const TypeMediaLettreEnvoyee& media, bool courrier, bool courriel,
                                      bool maileva) {
  std::string r;
  auto ajouter = [&r](const std::string& texte) {
    // The conjunction goes before each label except the first, so three media show it twice.
    if (!r.empty()) r += rs::MessagesEnvoyes_RS_Et();
    r += texte;
  };
  if (courrier && media.Contient(TypeMediaMessage::MLE_Lettre)) ajouter(rs::MessagesEnvoyes_RS_Courrier());
  if (courriel && media.Contient(TypeMediaMessage::MLE_Courriel)) ajouter(rs::MessagesEnvoyes_RS_Courriel());
  // The three Maileva states share one label, added once even if several are in the set.
  if (maileva && (media.Contient(TypeMediaMessage::MLE_MailevaEnvoye) ||
                  media.Contient(TypeMediaMessage::MLE_MailevaDelivre) ||
                  media.Contient(TypeMediaMessage::MLE_MailevaErreur)))
    ajouter(rs::MessagesEnvoyes_RS_Maileva());
  return r;
}

namespace {

// The articles whose first two key fields hold (numero, genre).
template <class T>
std::vector<uint32_t> ListeNumeroGenre(TIndexComparaison<T>* index, uint32_t T::*numero, int32_t T::*genre,
                                       uint32_t n, int32_t g) {
  // The key is value-initialised and the search is limited to two fields, so later index fields do
  // not matter. An index with some other field among its first two would be searched on that
  // field's default value and give wrong results.
  T cle{};
  cle.*numero = n;
  cle.*genre = g;
  return index->ListeNumeros(cle, 2);
}

// The records hold the genre as int32_t; the typed searches must convert through here so that
// their key has the same form.
int32_t GenreStocke(TypeGenreIndividu genre) { return CardinalEnInteger(GenreIndividuEnCardinal(genre)); }

}  // namespace

// --- sent letters

TXiLettreEnvoyeeCP_Base::TXiLettreEnvoyeeCP_Base(TXiEntete* entetes, TXiFichierExterne* fichiers,
                                                 TXiLettreType* lettresTypes)
    : FEntetes(entetes), FFichiers(fichiers), FLettresTypes(lettresTypes) {
  // None of these indexes is unique: a recipient, a target or a letter template can appear in many
  // sent letters.
  FIndexLettreType = DeclarerIndex(false, {"NumeroLettreType"});
  FIndexGenreDate = DeclarerIndex(false, {"_GenreDestinataire", "DateEnvoi"});
  FIndexGenreDestinataire = DeclarerIndex(false, {"_GenreDestinataire", "NumeroDestinataire"});
  FIndexProduitDate = DeclarerIndex(false, {"ProduitEnvoyeur", "DateEnvoi"});
  // The same two fields as the index above, in reverse order; GetLettresDuDestinataire searches
  // this one, which starts with the number.
  FIndexDestinataireGenre = DeclarerIndex(false, {"NumeroDestinataire", "_GenreDestinataire"});
  FIndexCibleGenre = DeclarerIndex(false, {"NumeroCible", "_GenreCible"});
  FIndexEntete = DeclarerIndex(false, {"NumeroEntete"});
  FIndexFichier = DeclarerIndex(false, {"NumeroFichierExterne"});
}

void TXiLettreEnvoyeeCP_Base::DeclarerReferencements() {
  DeclarerReferencement("NumeroEntete", FEntetes, true);
  DeclarerReferencement("NumeroFichierExterne", FFichiers, true);
  DeclarerReferencement("NumeroLettreType", FLettresTypes, true);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP::GetLettresParLettreType(uint32_t lettreType) {
  return FIndexLettreType->ListeNumerosDe(&TypeLettreEnvoyeeCP::NumeroLettreType, lettreType);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP::GetLettresDuDestinataire(uint32_t numero, int32_t genre) {
  return ListeNumeroGenre(FIndexDestinataireGenre, &TypeLettreEnvoyeeCP::NumeroDestinataire,
                          &TypeLettreEnvoyeeCP::_GenreDestinataire, numero, genre);
}

std::vector<uint32_t> TXiLettreEnvoyeeCP::GetLettresDeLaCible(uint32_t numero, int32_t genre) {
  return ListeNumeroGenre(FIndexCibleGenre, &TypeLettreEnvoyeeCP::NumeroCible, &TypeLettreEnvoyeeCP::_GenreCible,
                          numero, genre);
}

void TXiLettreEnvoyee::DeclarerReferencements() {
  // The inherited call declares the header, file and letter template references; without it those
  // three would be lost.
  TXiLettreEnvoyeeCP::DeclarerReferencements();
  // The recipient has no fixed table: the genre field of the same record selects what the number
  // refers to. The target below works the same way.
  DeclarerReferencementParGenre(InfoType<TypeGenreIndividu>(), false, true, "_GenreDestinataire",
                                "NumeroDestinataire");
  DeclarerReferencementParGenre(InfoType<TypeGenreIndividu>(), false, true, "_GenreCible", "NumeroCible");
}

std::vector<uint32_t> TXiLettreEnvoyee::GetLettresDuDestinataire(uint32_t numero, TypeGenreIndividu genre) {
  // GenreStocke returns an int32_t, so this picks the integer overload; passing the enumeration
  // through unchanged would make the method call itself forever.
  return GetLettresDuDestinataire(numero, GenreStocke(genre));
}

std::vector<uint32_t> TXiLettreEnvoyee::GetLettresDeLaCible(uint32_t numero, TypeGenreIndividu genre) {
  return GetLettresDeLaCible(numero, GenreStocke(genre));
}

// --- sent SMS

TXiSMSEnvoyeCP_Base::TXiSMSEnvoyeCP_Base(TXiSMSType* smsTypes) : FSMSTypes(smsTypes) {
  // The only unique index of this table: two sent SMS cannot carry the same CRSMID.
  FIndexCRSMID = DeclarerIndex(true, {"CRSMID"});
  FIndexDate = DeclarerIndex(false, {"DateEnvoi"});
  FIndexStatutErreur = DeclarerIndex(false, {"CodeStatut", "Erreur"});
  FIndexGenreDate = DeclarerIndex(false, {"_GenreDestinataire", "DateEnvoi"});
  FIndexGenreDestinataire = DeclarerIndex(false, {"_GenreDestinataire", "NumeroDestinataire"});
  FIndexProduitDate = DeclarerIndex(false, {"ProduitEnvoyeur", "DateEnvoi"});
  FIndexDestinataireGenre = DeclarerIndex(false, {"NumeroDestinataire", "_GenreDestinataire"});
  FIndexCibleGenre = DeclarerIndex(false, {"NumeroCible", "_GenreCible"});
  FIndexSMSType = DeclarerIndex(false, {"NumeroSMSType"});
}

void TXiSMSEnvoyeCP_Base::DeclarerReferencements() { DeclarerReferencement("NumeroSMSType", FSMSTypes, true); }

std::vector<uint32_t> TXiSMSEnvoyeCP::GetSMSParSMSType(uint32_t smsType) {
  return FIndexSMSType->ListeNumerosDe(&TypeSMSEnvoyeCP::NumeroSMSType, smsType);
}

// The genre is expected in its stored integer form; the overload in TXiSMSEnvoye converts the
// enumeration first.
std::vector<uint32_t> TXiSMSEnvoyeCP::GetSMSDuDestinataire(uint32_t numero, int32_t genre) {
  return ListeNumeroGenre(FIndexDestinataireGenre, &TypeSMSEnvoyeCP::NumeroDestinataire,
                          &TypeSMSEnvoyeCP::_GenreDestinataire, numero, genre);
}

std::vector<uint32_t> TXiSMSEnvoyeCP::GetSMSDeLaCible(uint32_t numero, int32_t genre) {
  return ListeNumeroGenre(FIndexCibleGenre, &TypeSMSEnvoyeCP::NumeroCible, &TypeSMSEnvoyeCP::_GenreCible, numero,
                          genre);
}

std::vector<uint32_t> TXiSMSEnvoye::GetSMSDuDestinataire(uint32_t numero, TypeGenreIndividu genre) {
  return GetSMSDuDestinataire(numero, GenreStocke(genre));
}

std::vector<uint32_t> TXiSMSEnvoye::GetSMSDeLaCible(uint32_t numero, TypeGenreIndividu genre) {
  // As for letters, the converted genre selects the integer overload, which does the search.
  return GetSMSDeLaCible(numero, GenreStocke(genre));
}

}  // namespace kc
