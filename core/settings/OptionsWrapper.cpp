#include "core/settings/OptionsWrapper.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <type_traits>

#include "core/text/Conversions.h"
#include "core/settings/OptionsLibrairies.h"
#include "core/settings/Path.h"
#include "core/settings/SauvegardeurXml.h"
#include "platform/Chemins.h"
#include "platform/Collation.h"
#include "platform/Xml.h"

namespace kc {

namespace {

bool SansParametresParDefaut() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t zeros = 0;
  for (char c : texte) zeros += c == '\0';
  return zeros <= 1;  // the program's name only
}

std::string DateTimeToStr(TDateTime d) {
  TDateDecomposee x = DecodeDateTime(d);
  std::string r = Format("%.2d/%.2d/%.4d", {x.Jour, x.Mois, x.Annee});
  if (x.Heure || x.Minute || x.Seconde || x.Milliseconde)
    r += Format(" %.2d:%.2d:%.2d", {x.Heure, x.Minute, x.Seconde});
  return r;
}


}  // namespace

std::function<bool()>& TOptionsWrapper::DemarreSansParametres() {
  static std::function<bool()> f = SansParametresParDefaut;
  return f;
}

std::function<bool(const std::string&)>& TOptionsWrapper::QuestionAvantLecture() {
  static std::function<bool(const std::string&)> f;
  return f;
}

TOptionsWrapper::TOptionsWrapper(std::string nomOptions) : FNomOptions(std::move(nomOptions)) {}

TOptionsWrapper::~TOptionsWrapper() = default;

void TOptionsWrapper::Initialiser() {
  Vider();
  BindOptions(mlInitWrapper);
}

void TOptionsWrapper::Valider() { BindOptions(mlValidWrapper); }

void TOptionsWrapper::Vider() {
  FValeurOptions.Vider();
  FValeursParDefaut.Vider();
  FAutresInfos.clear();
}

void TOptionsWrapper::AddSubTree(std::string_view path) {
  for (TProprietes* p : {&FValeurOptions, &FValeursParDefaut})
    if (!p->ProprieteExiste(path)) p->AjouterSousArbre(path, std::make_unique<TProprietes>());
}

// ------------------------------------------------------------------ binding

template <class T>
void TOptionsWrapper::BindValeur(std::string_view path, T& val, T def, TAutreInfo info, TypeModeLiaison mode) {
  if (mode == mlInitWrapper) {
    FValeurOptions.Lier(path, val, TProprietes::sEcrire);
    FValeursParDefaut.Lier(path, def, TProprietes::sEcrire);
    FAutresInfos.emplace_back(std::string(path), std::move(info));
  } else {
    FValeurOptions.Lier(path, val, TProprietes::sLire);
  }
}

namespace {
TAutreInfo InfoDe(std::string_view descr) {
  TAutreInfo i;
  i.Description = descr;
  return i;
}
}  // namespace

void TOptionsWrapper::Bind(std::string_view path, int32_t& val, int32_t def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, uint32_t& val, uint32_t def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, int64_t& val, int64_t def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, long double& val, long double def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, TDateTime& val, TDateTime def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, std::string& val, std::string_view def, std::string_view descr,
                           TypeModeLiaison mode) {
  BindValeur(path, val, std::string(def), InfoDe(descr), mode);
}
void TOptionsWrapper::Bind(std::string_view path, bool& val, bool def, std::string_view descr, TypeModeLiaison mode) {
  BindValeur(path, val, def, InfoDe(descr), mode);
}

void TOptionsWrapper::BindEnumOctet(std::string_view path, uint8_t& val, uint8_t def, TAutreInfo info,
                                    TypeModeLiaison mode) {
  if (mode == mlInitWrapper) {
    FValeurOptions.LierEnum(path, val, TProprietes::sEcrire);
    FValeursParDefaut.LierEnum(path, def, TProprietes::sEcrire);
    FAutresInfos.emplace_back(std::string(path), std::move(info));
  } else {
    FValeurOptions.LierEnum(path, val, TProprietes::sLire);
  }
}

void TOptionsWrapper::BindSet(std::string_view path, void* val, const void* def, std::string_view descr, int taille,
                              TypeModeLiaison mode) {
  BindSetInfo(path, val, def, InfoDe(descr), taille, mode);
}

void TOptionsWrapper::BindSetInfo(std::string_view path, void* val, const void* def, TAutreInfo info, int taille,
                                  TypeModeLiaison mode) {
  if (mode == mlInitWrapper) {
    FValeurOptions.LierSet(path, val, taille, TProprietes::sEcrire);
    FValeursParDefaut.AjouterSet(path, def, taille);
    FAutresInfos.emplace_back(std::string(path), std::move(info));
  } else {
    FValeurOptions.LierSet(path, val, taille, TProprietes::sLire);
  }
}

// --------------------------------------------------------- options by number

TProprietes::TypeCoupleEnumere TOptionsWrapper::Option(int n) const {
  auto feuilles = FValeurOptions.Feuilles();
  if (n < 0 || static_cast<size_t>(n) >= feuilles.size())
    throw EExceptionProprieteInexistante(Format("Index propriété hors limites (%d)", {n}));
  return feuilles[static_cast<size_t>(n)];
}

const TAutreInfo* TOptionsWrapper::Info(const std::string& path) const {
  for (const auto& [p, info] : FAutresInfos)
    if (platform::ComparerTexte(p, path) == 0) return &info;
  return nullptr;
}

int TOptionsWrapper::NbOptions() const { return static_cast<int>(FValeurOptions.Feuilles().size()); }

std::string TOptionsWrapper::StrIdentifiant(int n) const { return Option(n).PathProp; }

std::string TOptionsWrapper::StrDescription(int n) const {
  const TAutreInfo* i = Info(Option(n).PathProp);
  return i ? i->Description : std::string();
}

std::string TOptionsWrapper::StrType(int n) const {
  auto o = Option(n);
  const TAutreInfo* i = Info(o.PathProp);
  if (i && !i->StrDuType.empty()) return i->StrDuType;
  static constexpr const char* kTypes[] = {"Integer", "Cardinal", "Int64",      "Extended", "STRING",
                                           "Boolean", "Proprietes", "Set", "Blob", "TDateTime"};
  return kTypes[o.ValeurProp.TypeProp];
}

std::string TOptionsWrapper::StrValeur(int n) const {
  auto o = Option(n);
  const TypeValeurProp& v = o.ValeurProp;
  const TAutreInfo* i = Info(o.PathProp);
  switch (v.TypeProp) {
    case tvInteger:
      if (i && !i->ListeEnum.empty()) {
        int64_t pos = static_cast<int64_t>(v.VInteger) - i->MinEnum;
        if (pos >= 0 && pos < static_cast<int64_t>(i->ListeEnum.size())) return i->ListeEnum[static_cast<size_t>(pos)];
      }
      return std::to_string(v.VInteger);
    case tvCardinal: return std::to_string(v.VCardinal);
    case tvInt64: return std::to_string(v.VInt64);
    case tvExtended: return FloatToStr(v.VExtended);
    case tvString: return v.VString;
    case tvBoolean: return v.VBoolean ? "TRUE" : "FALSE";
    case tvProprietes: return "...";
    case tvSet: {
      if (!i || i->ListeEnum.empty()) {
        std::string t;
        TEncodageSetOf::EncoderSetOfEnCHaine(t, v.VSet);
        return t;
      }
      std::string t = "[";
      bool premier = true;
      for (int m = 0; m < 256; ++m) {
        if (!Membre(v.VSet, m)) continue;
        if (!premier) t += ", ";
        premier = false;
        int64_t pos = static_cast<int64_t>(m) - i->MinEnum;
        if (m < static_cast<int>(i->ListeEnum.size()) && pos >= 0 && pos < static_cast<int64_t>(i->ListeEnum.size()))
          t += i->ListeEnum[static_cast<size_t>(pos)];
        else
          t += std::to_string(m);
      }
      return t + "]";
    }
    case tvBlob: return "Blob";
    case tvTDateTime: return DateTimeToStr(v.VTDateTime);
  }
  return {};
}

bool TOptionsWrapper::EstValeurParDefaut(int n) const {
  auto o = Option(n);
  return o.ValeurProp == FValeursParDefaut.GetAvecException(o.PathProp);
}

bool TOptionsWrapper::AffecterValeurParDefautAOptionNumero(int n) {
  auto o = Option(n);
  FValeurOptions.Affecter(o.PathProp, FValeursParDefaut.GetAvecException(o.PathProp));
  return true;
}

bool TOptionsWrapper::EditerOptionNumero(int n, void* parent) {
  auto o = Option(n);
  TypeValeurProp v = o.ValeurProp;
  if (v.TypeProp == tvBoolean) {
    FValeurOptions.Affecter(o.PathProp, TypeValeurProp::DeBoolean(!v.VBoolean));
    return true;
  }
  if (FOptionSaisiesDiverses) {
    const TAutreInfo* i = Info(o.PathProp);
    static const std::vector<std::string> kAucun;
    if (FOptionSaisiesDiverses->SaisirValeur(v, Format("Modification de %s (%s)", {o.PathProp, StrType(n)}),
                                             i ? i->MinEnum : 0, i ? i->ListeEnum : kAucun, parent))
      FValeurOptions.Affecter(o.PathProp, v);
  }
  return true;
}

// -------------------------------------------------------------------- files

std::string TOptionsWrapper::NomFichierOptions(std::string_view nomOptions, std::string executable) {
  if (auto p = executable.rfind('.'); p != std::string::npos && p > 0) executable.resize(p);
  return std::string(nomOptions) + Format("_%s", {executable}) + "_POD" + ".xml";
}

std::string TOptionsWrapper::FichierSauvegarde() const {
  return TPath::Make(CheminProgramme(true), NomFichierOptions(FNomOptions, NomExecutable()));
}

void TOptionsWrapper::ToFile() {
  try {
    platform::TDocumentXml doc;
    doc.SetElementDocument(doc.CreerElement("Options"));
    TSauvegardeurXML::EcrireXML(FValeurOptions, doc.ElementDocument());
    doc.EnregistrerFichier(platform::CheminLinux(FichierSauvegarde()), true);
  } catch (...) {
    // Saving options is a convenience: a failure leaves the old file.
  }
}

void TOptionsWrapper::FromFile() {
  const std::string fichier = FichierSauvegarde();
  if (!TPath::Exists(fichier)) return;
  if (DemarreSansParametres() && DemarreSansParametres()()) {
    const std::string question = "Voulez-vous lire le fichier xml (" + NomClasse() +
                                 ") d'options alors que le logiciel a été compilé en mode release\r\n"
                                 "et que le fichier xml ne contient pas forcément les options de production ?";
    auto& demander = QuestionAvantLecture();
    if (!demander || !demander(question)) return;
  }
  try {
    platform::TDocumentXml doc = platform::TDocumentXml::ChargerFichier(platform::CheminLinux(fichier));
    if (!doc.ElementDocument()) throw platform::EXmlErreur("no document element");
    auto lues = std::make_unique<TProprietes>();
    TSauvegardeurXML::LireXML(*lues, doc.ElementDocument());
    // The values read replace the current ones only once read whole.
    FValeurOptions.Echanger(*lues);
    try {
      Valider();
    } catch (...) {
      FValeurOptions.Echanger(*lues);
      throw;
    }
  } catch (...) {
    DeleteFile();
  }
}

void TOptionsWrapper::DeleteFile() { std::remove(platform::CheminLinux(FichierSauvegarde()).c_str()); }

// ----------------------------------------------------------- library options

TOptionsWrapperLibrairies::TOptionsWrapperLibrairies() : TOptionsWrapper(std::string(kNomOptionsLibrairies)) {}

template <class S>
void TOptionsWrapperLibrairies::LierChamps(S& valeurs, const S& defauts, const std::string& prefixe,
                                           TypeModeLiaison mode) {
  boost::mp11::mp_for_each<boost::describe::describe_members<S, boost::describe::mod_public>>([&](auto m) {
    using T = std::remove_cvref_t<decltype(valeurs.*m.pointer)>;
    const std::string chemin = prefixe + m.name;
    if constexpr (boost::describe::has_describe_members<T>::value) {
      LierChamps(valeurs.*m.pointer, defauts.*m.pointer, chemin + ".", mode);
    } else if constexpr (std::is_enum_v<T>) {
      static_assert(std::is_same_v<T, TypeOptionAssert>, "the record's one enumeration");
      BindEnum(chemin, valeurs.*m.pointer, defauts.*m.pointer, DescriptionOptionLibrairie(chemin), "TypeOptionAssert",
               mode);
    } else {
      Bind(chemin, valeurs.*m.pointer, defauts.*m.pointer, DescriptionOptionLibrairie(chemin), mode);
    }
  });
}

void TOptionsWrapperLibrairies::BindOptions(TypeModeLiaison mode) {
  static const TypeOptionsLibrairies defauts{};
  LierChamps(OptionsLibrairies(), defauts, std::string(), mode);
}

void ChargerOptionsLibrairies() { TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperLibrairies>(); }

// ------------------------------------------------------------- debug options

TOptionsDebug& OptionsDebug() {
  static TOptionsDebug options;
  return options;
}

void TOptionsWrapperDebug::BindOptions(TypeModeLiaison mode) {
  TOptionsDebug& o = OptionsDebug();
  Bind("NumeroCoursDansColonne", o.NumeroCoursDansColonne, false,
       "Active une colonne dans la liste avec le numéro du cours", mode);
  Bind("NumeroCoursDansBloc", o.NumeroCoursDansBloc, false, "Ajoute dans chaque bloc le numéro du cours", mode);
  Bind("NumeroCoursDansFicheCours", o.NumeroCoursDansFicheCours, false,
       "Ajoute le numéro du cours et la place du gabarit dans le titre de la fiche cours", mode);
  Bind("AvecColonnesNbLiensEtNbTD", o.AvecColonnesNbLiensEtNbTD, false,
       "Affiche le nombre de TD/Options d'une promo, et le nombre de liens dans deux colonnes supplémentaires dans "
       "la liste des promotions",
       mode);
  Bind("AvecPanneauLumineux", o.AvecPanneauLumineux, false, "Affiche l'onglet panneau lumineux en monoposte", mode);
  Bind("PageDebogageServiceWeb", o.PageDebogageServiceWeb, false,
       "Active ou désactive la page de débogage du service web sous /debug", mode);
  Bind("NumeroOrdrePeriodeVisible", o.NumeroOrdrePeriodeVisible, false,
       "Affiche ou non le numero d'ordre des periodes dans la liste de calendriers", mode);
  Bind("ColonneOrdreServiceNotationVisible", o.ColonneOrdreServiceNotationVisible, false,
       "Ajoute une colonne dans la liste des services de notation indiquant le numero d'ordre", mode);
  Bind("Espace mobile appariteur", o.EspaceMobileAppariteur, false, "Activer l'espace mobile appariteur", mode);
  Bind("Tracer pose cours", o.TracerPoseCours, false,
       "Tracer dans le journal la pose des cours (sauf simulation). Ralentit.", mode);
  Bind("GenrationPourHebergementAvecMessage", o.GenrationPourHebergementAvecMessage, false,
       "Affiche un message de compte rendu à la fin de la génération des fichiers pour l'hébergement.", mode);
  Bind("GrillesHebdoSynchronisentGabarit", o.GrillesHebdoSynchronisentGabarit, false,
       "Propose allumage des séances sur cours mobiles grille hebdo", mode);
  Bind("Timeout résoluteur intégré", o.TimeoutResoluteurIntegre, 180,
       "Timeout pour le résoluteur intégré au placement auto", mode);
  Bind("Max semaines résoluteur express : cumulables", o.MaxSemainesResoluteurExpressCumulables, 1,
       "Max nb semaines pour lancer résoluteur passe 1 (non intégré) sur un cumulable", mode);
  Bind("Max semaines résoluteur express : variables", o.MaxSemainesResoluteurExpressVariables, 3,
       "Max nb semaines pour lancer résoluteur passe 1 (non intégré) sur un variable", mode);
  Bind("Nb max évaluations fenêtre sélection cours", o.NbMaxEvaluationsFenetreSelectionCours, 500000,
       "Nombre max de liens évalués dans la fenêtre de sélection des cours", mode);
}

void InitialiserOptionsDebug() {
  TOptionsDebug& o = OptionsDebug();
  o = TOptionsDebug{};
  if (OptionsLibrairies().debug) {
    o.NumeroCoursDansColonne = true;
    o.NumeroCoursDansBloc = true;
    o.NumeroCoursDansFicheCours = true;
    o.PageDebogageServiceWeb = true;
    o.NumeroOrdrePeriodeVisible = true;
    o.ColonneOrdreServiceNotationVisible = true;
    o.EspaceMobileAppariteur = true;
    o.GenrationPourHebergementAvecMessage = true;
  }
  TOptionsWrapper::ChargerDepuisFichier<TOptionsWrapperDebug>();
}

}  // namespace kc
