/*
 * Describes, stores and reloads the journal events of an update service, and gives its errors
 * their messages and serialised form. Each event holds its values as texts by position; a table
 * row gives the names and kinds of those positions and the function that builds the message.
 * Writing to XML puts the class name in "metainfo", and TFSSerialisationXml uses that name to find
 * the class, create the object and let it read its own attributes. The errors go through a binary
 * formatter instead, where the reader must follow the writer's field order.
 */
#include "tools/EvenementsSvcMaj.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/Exception.h"
#include "core/text/Conversions.h"
#include "core/text/Format.h"
#include "platform/ArbreXml.h"

namespace kc {

namespace {

using G = TGenreAttributEvenement;
// One-letter kinds for the table rows below: text, integer and boolean.
constexpr G S = G::Chaine;
constexpr G I = G::Entier;
constexpr G B = G::Booleen;

// Formats the message with the values at the given positions.
template <size_t... N>
std::string Avec(const std::string& format, const TEvenementJournal& e) {
  // The template numbers are attribute positions, given in placeholder order: Avec<1, 0> puts the
  // second attribute in the first placeholder. Integers are passed as numbers, the other kinds as
  // text. The index is not checked here, so a row may name only positions it declares.
  auto arg = [&](size_t n) -> TVarRec {
    if (e.Description().Attributs[n].Genre == G::Entier) return TVarRec(e.Entier(n));
    return TVarRec(e.Chaine(n));
  };
  return Format(format, {arg(N)...});
}

// Picks one of three messages from the flags: updates off, updates on, or updates on at a fixed
// time. The time is read only in the last case.
std::string MessageChangOpt(const TEvenementJournal& e) {
  if (!e.Booleen(1)) return Format(rs::SvcMajEvenements_RS_DesactivationMaj(), {e.Chaine(0)});
  if (!e.Booleen(2)) return Format(rs::SvcMajEvenements_RS_ActivationMaj(), {e.Chaine(0)});
  // The time is in minutes since midnight: 485 gives 485 / 60 = 8 and 485 % 60 = 5, shown as 8 and
  // "05".
  int32_t h = e.Entier(3);
  int32_t m = h % 60;
  // The minutes are passed as text to keep the leading zero. A negative remainder gets no zero,
  // since "0" before a minus sign would not read as a number.
  std::string minutes = (m < 10 && m >= 0 ? "0" : "") + std::to_string(m);
  return Format(rs::SvcMajEvenements_RS_ActivationSilencieuse(), {e.Chaine(0), h / 60, minutes});
}

std::string MessageTelechargementLangue(const TEvenementJournal& e) {
  // natureevenement, codehttp, chaineerreur, url, fichier
  switch (e.Entier(0)) {
    case 0: return Format(rs::SvcMajEvenements_RS_LangueReussi(), {e.Chaine(3), e.Chaine(4)});
    case 1:
      // The HTTP code is optional and kept as text: when it is empty, a message without a code
      // placeholder is used. The arguments follow the placeholders (url, error, code), not the
      // attribute order.
      if (!e.Chaine(1).empty())
        return Format(rs::SvcMajEvenements_RS_LangueEchecCode(), {e.Chaine(3), e.Chaine(2), e.Chaine(1)});
      return Format(rs::SvcMajEvenements_RS_LangueEchec(), {e.Chaine(3), e.Chaine(2)});
    case 2: return Format(rs::SvcMajEvenements_RS_LangueErreur(), {e.Chaine(2)});
    default: return {};
  }
}

// The lambda captures nothing and fetches the message text each time it runs, not when the table
// is built. The variable arguments let one macro take any number of positions.
#define KC_MSG(CLE, ...) [](const TEvenementJournal& e) { return Avec<__VA_ARGS__>(rs::SvcMajEvenements_RS_##CLE(), e); }
#define KC_MSG0(CLE) [](const TEvenementJournal&) { return rs::SvcMajEvenements_RS_##CLE(); }

}  // namespace

// One row per event class: its name as written in "metainfo", its attributes, then its message.
// The attribute order defines the positions used by Chaine, Entier and the KC_MSG numbers, so
// inserting or moving an attribute means renumbering the row's message. An attribute may be
// missing from the message, as "param" is for TEvenementDebutInst, and still be stored and
// written.
const std::vector<TDescriptionEvenement>& DescriptionsEvenements() {
  // Built once, on the first call; C++ makes that initialisation thread-safe, and callers share
  // the same table afterwards.
  static const std::vector<TDescriptionEvenement> table = {
      {"TEvenementNouvelleVersion", {{"produit", S}, {"version", S}}, KC_MSG(NouvelleVersion, 1, 0)},
      {"TEvenementServeurOccupe", {{"produit", S}}, KC_MSG(ServeurOccupe, 0)},
      {"TEvenementPlaceDisponibleInsuffisante", {{"produit", S}, {"placelibre", I}, {"lecteur", S}},
       KC_MSG(PlaceInsuffisante, 0, 2, 1)},
      {"TEvenementFichierNonSigne", {{"produit", S}}, KC_MSG(FichierNonSigne, 0)},
      {"TEvenementFinInstallation", {{"produit", S}, {"chemin", S}}, KC_MSG(FinInstallation, 0, 1)},
      {"TEvenementDemInst", {{"produit", S}, {"chemin", S}}, KC_MSG(DemInst, 0, 1)},
      {"TEvenementRelServNT", {{"servNT", S}, {"etat", I}}, KC_MSG(RelServNT, 0)},
      {"TEvenementStopNT", {{"servNT", S}}, KC_MSG(StopNT, 0)},
      {"TEvenementEchecServiceNT", {{"servNT", S}, {"etat", I}}, KC_MSG(EchecServiceNT, 0, 1)},
      {"TEvenementRelanProc", {{"processus", S}}, KC_MSG(RelanProc, 0)},
      {"TEvenementEffacTele", {{"chemin", S}}, KC_MSG(EffacTele, 0)},
      {"TEvenementPathProcessus", {{"processus", S}}, KC_MSG(PathProcessus, 0)},
      {"TEvenementInstChang", {{"produit", S}}, KC_MSG(InstChang, 0)},
      {"TEvenementKillProc", {{"processus", S}}, KC_MSG(KillProc, 0)},
      // The second placeholder has no attribute behind it: the empty text.
      {"TEvenementEchecKillProc", {{"processus", S}},
       [](const TEvenementJournal& e) {
         return Format(rs::SvcMajEvenements_RS_EchecKillProc(), {e.Chaine(0), std::string()});
       }},
      {"TEvenementDebutInst", {{"produitTelecharge", S}, {"cheminInstalle", S}, {"param", S}},
       KC_MSG(DebutInst, 0, 1)},
      {"TEvenementArretApp", {{"nomApplication", S}}, KC_MSG(ArretApp, 0)},
      {"TEvenementErrImp", {{"erreurProc", I}}, KC_MSG(ErrImp, 0)},
      {"TEvenementErrPre", {{"stringErreur", S}}, KC_MSG(ErrPre, 0)},
      {"TEvenementErrInstCreatProc", {{"cardinalErreur", I}}, KC_MSG(ErrInstCreatProc, 0)},
      {"TEvenementErreurTeleIna", {{"StringErreur", S}, {"CheminExe", S}}, KC_MSG(ErreurTeleIna, 1, 0)},
      {"TEvenementTimeOut", {{"timeOut", I}}, KC_MSG0(TimeOut)},
      {"TEvenementEnreProd", {{"produit", S}}, KC_MSG(EnreProd, 0)},
      {"TEvenementEnreNouvInstProd", {{"produit", S}}, KC_MSG(EnreNouvInstProd, 0)},
      {"TEvenementEnreMajProd", {{"produit", S}}, KC_MSG(EnreMajProd, 0)},
      {"TEvenementErrConnex", {{"produit", S}}, KC_MSG(ErrConnex, 0)},
      {"TEvenementErrNamedPipe", {{"produit", S}, {"processInfo", S}}, KC_MSG(ErrNamedPipe, 0, 1)},
      {"TEvenementErrNamedPipeMess", {{"message", S}}, KC_MSG(ErrNamedPipeMess, 0)},
      {"TEvenementChangOpt", {{"produit", S}, {"majAuto", B}, {"heureFixe", B}, {"horaire", I}}, MessageChangOpt},
      {"TEvenementMeillVers", {{"version", S}, {"produit", S}}, KC_MSG(MeillVers, 1, 0)},
      {"TEvenementTraceInfo", {{"produit", S}, {"version", S}}, KC_MSG(TraceInfo, 1, 0)},
      {"TEvenementDossierInaccessible", {{"produit", S}, {"dossier", S}}, KC_MSG(DossierInaccessible, 0, 1)},
      {"TEvenementRefusArret", {{"produit", S}, {"message", S}, {"chemin", S}}, KC_MSG(RefusArret, 0, 1, 2)},
      {"TEvenementVersionExacte", {{"version", S}, {"produit", S}}, KC_MSG(VersionExacte, 1, 0)},
      {"TEvenementFinTele", {{"produit", S}}, KC_MSG(FinTele, 0)},
      {"TEvenementDebTel", {{"produit", S}, {"url", S}}, KC_MSG(DebTel, 0, 1)},
      {"TEvenementClean", {{"produit", S}}, KC_MSG(Clean, 0)},
      {"TEvenementPertInter", {}, KC_MSG0(PertInter)},
      {"TEvenementFermeture", {}, KC_MSG0(Fermeture)},
      {"TEvenementInterOK", {}, KC_MSG0(InterOK)},
      {"TEvenementDemarrage", {}, KC_MSG0(Demarrage)},
      {"TEvenementChangProx", {}, KC_MSG0(ChangProx)},
      {"TEvenementErrTele", {{"produit", S}, {"message", S}}, KC_MSG(ErrTele, 0, 1)},
      {"TEvenementTypeMimeInvalid", {{"produit", S}, {"typeMime", S}, {"message", S}},
       KC_MSG(TypeMimeInvalid, 0, 1, 2)},
      {"TEvenementErrHttp", {{"status", S}}, KC_MSG(ErrHttp, 0)},
      {"TEvenementErrConnecWinHttp", {{"codeErreur", I}}, KC_MSG(ErrConnecWinHttp, 0)},
      {"TEvenementErrSoapServeur", {{"message", S}, {"produit", S}}, KC_MSG(ErrSoapServeur, 1, 0)},
      {"TEvenementTelechargementLangue",
       {{"natureevenement", I}, {"codehttp", S}, {"chaineerreur", S}, {"url", S}, {"fichier", S}},
       MessageTelechargementLangue},
  };
  return table;
}

#undef KC_MSG
#undef KC_MSG0

// An empty description: with no attribute, SetChaine stores nothing and the XML form carries just
// the class name.
const TDescriptionEvenement& TEvenementJournal::Description() const {
  static const TDescriptionEvenement aucune{"TEvenementJournal", {}, [](const TEvenementJournal&) { return std::string(); }};
  return aucune;
}

bool TEvenementJournal::ChercherInterface(const TGUID& iid, void** obj) {
  // This interface is answered here, and other identifiers go on to TImplemente.
  if (iid == IFSSerialisableXml::IID) {
    *obj = static_cast<IFSSerialisableXml*>(static_cast<IEvenementJournal*>(this));
    // The pointer handed out carries its own reference, which the caller has to release.
    _AddRef();
    return true;
  }
  return TImplemente::ChercherInterface(iid, obj);
}

// A position never set or out of range reads as the empty text instead of failing. The reference
// points into FValeurs, so it must not be kept across a SetChaine or a reload.
const std::string& TEvenementJournal::Chaine(size_t i) const {
  static const std::string vide;
  return i < FValeurs.size() ? FValeurs[i] : vide;
}

// Tolerant on purpose of formatting: a missing or non-numeric value reads as 0, whereas the XML
// reader refuses it.
int32_t TEvenementJournal::Entier(size_t i) const {
  int32_t v = 0;
  return TryStrToInt(Chaine(i), v) ? v : 0;
}

// Recognises just the exact text "True", which is why the XML reader rewrites the other accepted
// spellings.
bool TEvenementJournal::Booleen(size_t i) const { return Chaine(i) == "True"; }

void TEvenementJournal::SetChaine(size_t i, std::string valeur) {
  // The first write brings the list to its full length, leaving the other positions empty. A
  // position beyond the described attributes is then ignored by the next test.
  if (FValeurs.size() < Description().Attributs.size()) FValeurs.resize(Description().Attributs.size());
  if (i < FValeurs.size()) FValeurs[i] = std::move(valeur);
}

// Writes every described attribute, set or not, so that the strict reader below finds a valid
// value for each one.
void TEvenementJournal::SerialiserDansXml(platform::TNoeudXml element) {
  const TDescriptionEvenement& d = Description();
  element.SetAttribut("metainfo", d.Classe);
  for (size_t i = 0; i < d.Attributs.size(); ++i) {
    std::string v = Chaine(i);
    // Goes through the number and back, so an unset or unreadable integer is written as "0".
    if (d.Attributs[i].Genre == G::Entier) v = std::to_string(Entier(i));
    // Likewise, anything other than "True" is written as "False".
    if (d.Attributs[i].Genre == G::Booleen) v = Booleen(i) ? "True" : "False";
    element.SetAttribut(d.Attributs[i].Nom, v);
  }
}

void TEvenementJournal::DeserialiserDepuisXml(const platform::TNoeudXml& element) {
  const TDescriptionEvenement& d = Description();
  // Values are collected apart and moved into FValeurs at the end, so an element refused halfway
  // leaves the event as it was.
  std::vector<std::string> valeurs(d.Attributs.size());
  for (size_t i = 0; i < d.Attributs.size(); ++i) {
    // A missing attribute becomes an empty text. That is accepted for a text attribute, but the
    // integer and boolean checks below reject it, which makes those kinds mandatory.
    valeurs[i] = element.Attribut(d.Attributs[i].Nom).value_or(std::string());
    if (d.Attributs[i].Genre == G::Entier) {
      valeurs[i] = std::to_string(StrToInt(valeurs[i]));  // strict: raises EConvertError
    } else if (d.Attributs[i].Genre == G::Booleen) {
      const std::string& b = valeurs[i];
      // The accepted spellings are reduced to "True" and "False": "-1" is stored as "True", the
      // one form Booleen understands.
      if (b == "True" || b == "true" || b == "1" || b == "-1")
        valeurs[i] = "True";
      else if (b == "False" || b == "false" || b == "0")
        valeurs[i] = "False";
      else
        throw EConvertError("'" + b + "' n'est pas une valeur booléenne correcte");
    }
  }
  FValeurs = std::move(valeurs);
}

// Errors.

#define KC_ERREUR_SVCMAJ_CHAINE_IMPL(T, CLE)                                                  \
  std::string T::GetMessage() { return Format(rs::SvcMajErreurs_RS_##CLE(), {FValeur}); }     \
  void T::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {           \
    TSvcMajErreur::Serialiser(formateur, format);                                             \
    formateur->EcrireString(FValeur);                                                         \
  }                                                                                           \
  void T::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {         \
    TSvcMajErreur::Deserialiser(formateur, format);                                           \
    formateur->LireString(FValeur);                                                           \
  }

// Each of these lines gives its class a message with the stored text as single argument, and a
// writer and reader that handle the base part first, then that text.
KC_ERREUR_SVCMAJ_CHAINE_IMPL(TSvcMajErreurVersionInexistante, VersionInexistante)
KC_ERREUR_SVCMAJ_CHAINE_IMPL(TSvcMajErreurVersionEnCours, VersionEnCours)
KC_ERREUR_SVCMAJ_CHAINE_IMPL(TSvcMajErreurFichierNonSigne, FichierNonSigne)
KC_ERREUR_SVCMAJ_CHAINE_IMPL(TSvcMajErreurInstallation, Installation)

#undef KC_ERREUR_SVCMAJ_CHAINE_IMPL

std::string TSvcMajErreurConnecWinHttp::GetMessage() {
  // Borrows the message of the matching journal event, so the error and the
  // TEvenementErrConnecWinHttp entry read alike.
  return Format(rs::SvcMajEvenements_RS_ErrConnecWinHttp(), {FCode});
}
// The base class writes its part before the code; Deserialiser reads in the same order, and
// changing one alone would shift everything that follows in the stream.
void TSvcMajErreurConnecWinHttp::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Serialiser(formateur, format);
  formateur->EcrireInteger(FCode);
}
void TSvcMajErreurConnecWinHttp::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Deserialiser(formateur, format);
  formateur->LireInteger(FCode);
}

std::string TSvcMajErreurPlaceDisqueInsuffisante::GetMessage() {
  // The message takes the drive first and the size second, the reverse of the order in the stream
  // below.
  return Format(rs::SvcMajErreurs_RS_PlaceDisqueInsuffisante(), {FLecteur, FPlaceMo});
}
void TSvcMajErreurPlaceDisqueInsuffisante::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Serialiser(formateur, format);
  // Size, then drive: Deserialiser depends on this order, as the two values have different types.
  formateur->EcrireInteger(FPlaceMo);
  formateur->EcrireString(FLecteur);
}
void TSvcMajErreurPlaceDisqueInsuffisante::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Deserialiser(formateur, format);
  formateur->LireInteger(FPlaceMo);
  formateur->LireString(FLecteur);
}

std::string TSvcMajErreurTypeMimeNonValide::GetMessage() {
  // Only the MIME type is shown; the content travels with the serialised error but is not part of
  // its message.
  return Format(rs::SvcMajErreurs_RS_TypeMimeNonValide(), {FTypeMime});
}
void TSvcMajErreurTypeMimeNonValide::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Serialiser(formateur, format);
  formateur->EcrireString(FTypeMime);
  formateur->EcrireString(FContenu);
}
void TSvcMajErreurTypeMimeNonValide::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSvcMajErreur::Deserialiser(formateur, format);
  formateur->LireString(FTypeMime);
  formateur->LireString(FContenu);
}

namespace {

// The fold over the comma operator calls GarantirMetaInfoClasse once per class, from left to
// right.
template <class... C>
void Classes() {
  (TObjetSerialisable::GarantirMetaInfoClasse<C>(), ...);
}

// The classes the journal reader and the result exceptions may create.
std::vector<TClasse> ClassesAdmises() {
  // These are base classes: the reader accepts their descendants, not the two themselves.
  return {&TEvenementJournal::ClasseInfo(), &TSvcMajErreur::ClasseInfo()};
}

}  // namespace

// Goes through the event classes in the order of the description table, then the error classes. A
// new event needs both a row in that table and an entry here.
void DeclarerEvenementsSvcMaj() {
  Classes<TEvenementNouvelleVersion, TEvenementServeurOccupe, TEvenementPlaceDisponibleInsuffisante,
          TEvenementFichierNonSigne, TEvenementFinInstallation, TEvenementDemInst, TEvenementRelServNT,
          TEvenementStopNT, TEvenementEchecServiceNT, TEvenementRelanProc, TEvenementEffacTele,
          TEvenementPathProcessus, TEvenementInstChang, TEvenementKillProc, TEvenementEchecKillProc,
          TEvenementDebutInst, TEvenementArretApp, TEvenementErrImp, TEvenementErrPre, TEvenementErrInstCreatProc,
          TEvenementErreurTeleIna, TEvenementTimeOut, TEvenementEnreProd, TEvenementEnreNouvInstProd,
          TEvenementEnreMajProd, TEvenementErrConnex, TEvenementErrNamedPipe, TEvenementErrNamedPipeMess,
          TEvenementChangOpt, TEvenementMeillVers, TEvenementTraceInfo, TEvenementDossierInaccessible,
          TEvenementRefusArret, TEvenementVersionExacte, TEvenementFinTele, TEvenementDebTel, TEvenementClean,
          TEvenementPertInter, TEvenementFermeture, TEvenementInterOK, TEvenementDemarrage, TEvenementChangProx,
          TEvenementErrTele, TEvenementTypeMimeInvalid, TEvenementErrHttp, TEvenementErrConnecWinHttp,
          TEvenementErrSoapServeur, TEvenementTelechargementLangue>();
  Classes<TSvcMajErreurVersionInexistante, TSvcMajErreurVersionEnCours, TSvcMajErreurConnecWinHttp,
          TSvcMajErreurPlaceDisqueInsuffisante, TSvcMajErreurTypeMimeNonValide, TSvcMajErreurFichierNonSigne,
          TSvcMajErreurInstallation>();
}

// Creates the object named by "metainfo" and fills it from the same element. Without a name the
// result is null and nothing is raised; an unknown, unaccepted or unusable class raises
// EConvertError.
void TFSSerialisationXml::DeserialiserDepuisXml(const platform::TNoeudXml& noeudPere, Intf<IInterface>& resultat) {
  resultat = nullptr;
  std::string nom = noeudPere.Attribut("metainfo").value_or(std::string());
  if (nom.empty()) return;
  Intf<IInterface> objet;
  // The lock covers the lookup and the creation. It is released by hand, so both the normal path
  // and the catch block below must do it.
  TSingletonMetaInfo::EntrerSectionCritique();
  try {
    Intf<IMetaInfoClasse> entree;
    // For an unknown name entree stays null, and so does classe, which the loop below tests before
    // using it.
    Supports(TSingletonMetaInfo::GetMetaInfoParNom(nom), entree);
    TClasse classe = entree ? entree->GetClasse() : nullptr;
    bool admise = false;
    // The class name comes from the document, so the class must descend from one of the accepted
    // bases. The inequality leaves out the base itself, which HeriteDe might otherwise accept.
    for (TClasse c : ClassesAdmises()) admise |= classe && classe != c && classe->HeriteDe(c);
    Intf<IInstanciateur> inst;
    // The instantiator is requested only for an accepted class, so a refused class and one that
    // cannot be created both end in the same error on the next line.
    if (admise) Supports(entree, inst);
    if (!inst) throw EConvertError(Format(rs::SvcMajEvenements_RS_MetaInfoInconnue_S(), {nom}));
    objet = inst->InstancierInterface();
  } catch (...) {
    TSingletonMetaInfo::SortirSectionCritique();
    throw;
  }
  TSingletonMetaInfo::SortirSectionCritique();
  Intf<IFSSerialisableXml> xml;
  if (!Supports(objet, xml)) throw EConvertError(Format(rs::SvcMajEvenements_RS_MetaInfoInconnue_S(), {nom}));
  // The attributes are read after the lock is released. resultat is assigned last, so a value that
  // fails to convert leaves it null instead of half filled.
  xml->DeserialiserDepuisXml(noeudPere);
  resultat = objet;
}

// Parses the text twice: a first pass whose tree is thrown away, made just for its checks, then
// the pass that builds the returned document. A text refused by the first pass never reaches the
// second.
platform::TDocumentXml ChargerDocumentJournal(std::string_view texte) {
  platform::TLimitesArbreXml limites;
  limites.TailleMax = kTailleMaxDocumentJournal;
  limites.ProfondeurMax = kProfondeurMaxDocumentJournal;
  // The tree reader checks the depth (and refuses DTDs and entities) first.
  (void)platform::LireArbreXml(texte, limites);
  // This pass is given only the size limit; the depth has already been checked above, so the order
  // of the two readings matters.
  platform::TLimitesXml l;
  l.TailleMax = kTailleMaxDocumentJournal;
  return platform::TDocumentXml::Charger(texte, l);
}

}  // namespace kc
