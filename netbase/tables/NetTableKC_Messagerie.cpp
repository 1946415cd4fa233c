// "LETTRETYPE", "LETTREENVOYEE", "MAILTYPE", "SMSTYPE", "SMSENVOYE".
#include "netbase/tables/NetTableKC_Messagerie.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "netbase/tables/DeclarationTableKC.h"

#include "app/langue/ChainesRessources.h"
#include "core/base/DateTime.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/Personnels.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "model/services/Messagerie_idl.h"
#include "platform/Chemins.h"
#include "platform/Fichiers.h"

namespace kc {

namespace {

// The column names are the link with TNetLettreType::RemplirStructureSQL, which fills each of them
// by the same string: a column added or renamed here must be changed there too.
// IDENTLETTRETYPESUIVANTE is declared as a reference but has no foreign key in the list.
const TDescriptionSQL kSQLLettreType{"KAL_LETTRETYPE",
                                     {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                      {"ORIGINECREATION", TypeColonneSQL::Chaine, 255},
                                      {"LIBELLE", TypeColonneSQL::Chaine, 40, true},
                                      {"CATEGORIE", TypeColonneSQL::Chaine, 255},
                                      {"IDENTLETTRETYPESUIVANTE", TypeColonneSQL::Reference},
                                      {"DELAILETTRETYPESUIVANTE", TypeColonneSQL::Cardinal},
                                      {"IDENTFICHIEREXTERNE", TypeColonneSQL::Reference, 0, true},
                                      {"DATECREATION", TypeColonneSQL::Date},
                                      {"GENREDESTINATAIRE", TypeColonneSQL::Chaine, 255, true},
                                      {"GENRECIBLE", TypeColonneSQL::Chaine, 255},
                                      {"PROPOSEEPARDEFAUT", TypeColonneSQL::Boolean},
                                      {"OPTIONSVISIBILITE", TypeColonneSQL::Chaine, 255},
                                      {"FICHIERPRESENT", TypeColonneSQL::Boolean},
                                      {"IDENTENTETE", TypeColonneSQL::Reference}},
                                     "PK_KAL_LETTRETYPE",
                                     {{"FK_LETTRETYPEFICHIEREXTERNE", "IDENTFICHIEREXTERNE", "TXiFichierExterne"},
                                      {"FK_LETTRETYPEENTETE", "IDENTENTETE", "TXiEntete"}},
                                     {{"IX_KAL_LETTRETYPE", {"LIBELLE", "GENREDESTINATAIRE"}, true}}};

// IDENTDESTINATAIRE and IDENTCIBLE have no foreign key, because the table they point into changes
// from row to row with GENREDESTINATAIRE and GENRECIBLE. The names are filled by
// TNetLettreEnvoyee::RemplirStructureSQL.
const TDescriptionSQL kSQLLettreEnvoyee{"KAL_LETTREENVOYEE",
                                        {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                         {"GENREDESTINATAIRE", TypeColonneSQL::Chaine, 50},
                                         {"NOMDESTINATAIRE", TypeColonneSQL::Chaine, 50},
                                         {"IDENTDESTINATAIRE", TypeColonneSQL::Reference},
                                         {"GENRECIBLE", TypeColonneSQL::Chaine, 50},
                                         {"NOMCIBLE", TypeColonneSQL::Chaine, 50},
                                         {"NOMCLASSECIBLE", TypeColonneSQL::Chaine, 73},
                                         {"IDENTCIBLE", TypeColonneSQL::Reference},
                                         {"CATEGORIE", TypeColonneSQL::Chaine, 50},
                                         {"DATEENVOI", TypeColonneSQL::Date},
                                         {"IDENTFICHIEREXTERNE", TypeColonneSQL::Reference, 0, true},
                                         {"LIBELLELETTRETYPE", TypeColonneSQL::Chaine, 40},
                                         {"IDENTLETTRETYPE", TypeColonneSQL::Reference, 0, true},
                                         {"PRODUITENVOYEUR", TypeColonneSQL::Chaine, 15},
                                         {"IDENTENTETE", TypeColonneSQL::Reference},
                                         {"MEDIA", TypeColonneSQL::Chaine, 50}},
                                        "PK_KAL_LETTREENVOYEE",
                                        {{"FK_LETTREENVOYEEFICHIEREXT", "IDENTFICHIEREXTERNE", "TXiFichierExterne"},
                                         {"FK_LETTREENVOYEELETTRETYPE", "IDENTLETTRETYPE", "TXiLettreType"},
                                         {"FK_LETTREENVOYEEENTETE", "IDENTENTETE", "TXiEntete"}},
                                        {}};

// PRODUITS has no field behind it in the record: TNetMailType::RemplirStructureSQL writes the same
// constant on each row.
const TDescriptionSQL kSQLMailType{"KAL_MAILTYPE",
                                   {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                    {"ORIGINECREATION", TypeColonneSQL::Chaine, 255},
                                    {"LIBELLE", TypeColonneSQL::Chaine, 50, true},
                                    {"CATEGORIE", TypeColonneSQL::Chaine, 25, true},
                                    {"OBJET", TypeColonneSQL::Chaine, 255},
                                    {"TEXTE", TypeColonneSQL::Chaine, 4000},
                                    {"PRODUITS", TypeColonneSQL::Chaine, 25},
                                    {"OPTIONSVISIBILITE", TypeColonneSQL::Chaine, 255}},
                                   "PK_KAL_MAILTYPE",
                                   {},
                                   {{"IX_KAL_MAILTYPE", {"CATEGORIE", "LIBELLE"}, true}}};

// The index covers addressee genre, label and category, the same three values by which
// AssurerSMSType looks for a template before creating one.
const TDescriptionSQL kSQLSMSType{"KAL_SMSTYPE",
                                  {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                   {"ORIGINECREATION", TypeColonneSQL::Chaine, 255},
                                   {"GENREDESTINATAIRE", TypeColonneSQL::Chaine, 255, true},
                                   {"CATEGORIE", TypeColonneSQL::Chaine, 255, true},
                                   {"LIBELLE", TypeColonneSQL::Chaine, 40, true},
                                   {"TEXTE", TypeColonneSQL::Chaine, 160},
                                   {"PROPOSEPARDEFAUT", TypeColonneSQL::Boolean},
                                   {"OPTIONSVISIBILITE", TypeColonneSQL::Chaine, 255}},
                                  "PK_KAL_SMSTYPE",
                                  {},
                                  {{"IX_KAL_SMSTYPE", {"GENREDESTINATAIRE", "LIBELLE", "CATEGORIE"}, true}}};

// IDENTSMSTYPE alone has a foreign key; the addressee and the target depend on the genre of the
// row, as for the letters sent. TEXTE can be exported empty, see
// TNetSMSEnvoye::RemplirStructureSQL.
const TDescriptionSQL kSQLSMSEnvoye{"KAL_SMSENVOYE",
                                    {{"IDENT", TypeColonneSQL::Cardinal, 0, true},
                                     {"CRSMID", TypeColonneSQL::Chaine, 15, true},
                                     {"DATEENVOI", TypeColonneSQL::Date},
                                     {"GENRECIBLE", TypeColonneSQL::Chaine, 50},
                                     {"NOMCIBLE", TypeColonneSQL::Chaine, 50},
                                     {"NOMCLASSECIBLE", TypeColonneSQL::Chaine, 73},
                                     {"IDENTCIBLE", TypeColonneSQL::Reference},
                                     {"GENREDESTINATAIRE", TypeColonneSQL::Chaine, 50},
                                     {"NOMDESTINATAIRE", TypeColonneSQL::Chaine, 50},
                                     {"TELDESTINATAIRE", TypeColonneSQL::Chaine, 20},
                                     {"IDENTDESTINATAIRE", TypeColonneSQL::Reference, 0, true},
                                     {"LIBELLESMSTYPE", TypeColonneSQL::Chaine, 40},
                                     {"IDENTSMSTYPE", TypeColonneSQL::Reference, 0, true},
                                     {"TEXTE", TypeColonneSQL::Chaine, 160},
                                     {"CODESTATUT", TypeColonneSQL::Integer},
                                     {"ERREUR", TypeColonneSQL::Chaine, 100},
                                     {"COUT", TypeColonneSQL::Double},
                                     {"ESTEXTRAIT", TypeColonneSQL::Boolean}},
                                    "PK_KAL_SMSENVOYE",
                                    {{"FK_SMSSMSType", "IDENTSMSTYPE", "TXiSMSType"}},
                                    {{"IX_KAL_SMSENVOYE", {"CRSMID"}, true}}};

// Records hold the genre as a plain integer. LibelleOrdinal is given the enumeration and its text
// function, so the export shows a name instead of a number.
std::string LibelleGenre(int32_t genre) { return LibelleOrdinal<TypeGenreIndividu>(genre, &GenreIndividuEnTexte); }
std::string LibelleCategorie(int32_t categorie) {
  return LibelleOrdinal<TypeCategorieMessage>(categorie, &CategorieMessageEnTexte);
}
std::string LibelleVisibilite(uint32_t options) {
  // The options are stored as one integer for the whole set; it is turned back into a set before
  // the text is made.
  return OptionsVisibiliteMessageEnTexte(TMethodesEnsembleOptionVisibiliteMessage::CardinalEnEnsemble(options));
}

// The number of a person of that kind, optional; 0 for a kind with no table.
uint32_t PersonneLue(TBaseXi* base, int32_t genre, uint32_t ident, bool obligatoire, TXiClientServeur_* xi,
                     Intf<IResultat>& e) {
  // The genre chooses the table and the ident is then looked up in it, so the same ident means
  // different people under two genres. When the genre has no table, e is left untouched: the link
  // is lost without an error.
  TXiClientServeur_* table = TableDuGenreIndividu(base, genre);
  return table ? ResoudreReference(table, ident, obligatoire, xi, e) : 0;
}
uint32_t PersonneEcrite(TBaseXi* base, int32_t genre, uint32_t numero, TXiClientServeur_* xi, Intf<IResultat>& e) {
  // The way back from PersonneLue, from table number to file ident. There is no parameter for a
  // required person: false is passed for every genre, so even persons that were required when read
  // from an old file are optional when written.
  TXiClientServeur_* table = TableDuGenreIndividu(base, genre);
  return table ? ResoudreReferenceNumero(table, numero, false, xi, e) : 0;
}

}  // namespace

std::string LibelleProduitMessage(TypeProduitMessage produit) {
  // The value comes from a stored record and may lie outside the enumeration; the default then
  // gives an empty column instead of a wrong name.
  switch (produit) {
    case PNV_VESPRA: return rs::ProduitMessage_RS_Vespra();
    case PNV_CARNELIS: return rs::ProduitMessage_RS_Carnelis();
    case PNV_KC: return rs::ProduitMessage_RS_Kaleidochrone();
    default: return {};
  }
}

std::string LibelleOrigineCreationSMSType(TypeOrigineCreationSMSType origine) {
  // The switch lists the enumerators without a default, which lets a compiler warn when a new one
  // is added without its label.
  switch (origine) {
    case TypeOrigineCreationSMSType::OCSMST_Utilisateur: return rs::OrigineCreationSMSType_RS_Utilisateur();
    case TypeOrigineCreationSMSType::OCSMST_Expl_EnsBonneRentree:
      return rs::OrigineCreationSMSType_RS_ExplEnsBonneRentree();
    case TypeOrigineCreationSMSType::OCSMST_Expl_MotDePasse: return rs::OrigineCreationSMSType_RS_ExplMotDePasse();
  }
  // Reached by a value that matches no enumerator, as a number converted from a file can be.
  return {};
}

std::string LibelleOrigineCreationMailType(TypeOrigineCreationMailType origine) {
  // Any origin other than the user's gives an empty label.
  return origine == TypeOrigineCreationMailType::OCMT_Utilisateur ? rs::OrigineCreationMailType_RS_Utilisateur()
                                                                   : std::string();
}

TXiClientServeur_* TableDuGenreIndividu(TBaseXi* base, int32_t genre) {
  // The switch works on the raw integer, so a value unknown to the enumeration falls to the
  // default and gives null. Callers must test for it. The table is not always one of people: for
  // GI_ResponsableEntreprise the number is a row of TXiEntreprise, and teachers are looked for in
  // TXiRessource. A new genre needs its case here, or its links are read and written as 0.
  switch (genre) {
    case static_cast<int32_t>(TypeGenreIndividu::GI_Enseignant): return TableKC<TXiRessource>(base);
    case static_cast<int32_t>(TypeGenreIndividu::GI_Etudiant): return TableKC<TXiEleve>(base);
    case static_cast<int32_t>(TypeGenreIndividu::GI_Parent): return TableKC<TXiResponsable>(base);
    case static_cast<int32_t>(TypeGenreIndividu::GI_Personnel): return TableKC<TXiPersonnel>(base);
    case static_cast<int32_t>(TypeGenreIndividu::GI_ResponsableEntreprise): return TableKC<TXiEntreprise>(base);
    case static_cast<int32_t>(TypeGenreIndividu::GI_MaitreDeStage): return TableKC<TXiMaitreDeStage>(base);
    default: return nullptr;
  }
}

// --- letter templates

template <class F>
Intf<IResultat> TNetLettreTypeCP_Base<F>::EnregistrementVersArticle(const F& f, TypeLettreTypeCP& a, TypeNetCommande) {
  // Reads in two steps: fields with the same name in both structures are copied as they are, then
  // file idents are turned into table numbers. e stays null unless a resolution puts a result in
  // it, and the caller gets it back.
  Intf<IResultat> e;
  TBaseXi* b = this->FBaseXi;
  TXiClientServeur_* xi = this->FXi;
  CopierChampsHomonymes(f, a);
  // The true makes the external file required, while the header below is optional.
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(b), f.IdentFichierExterne, true, xi, e);
  if constexpr (std::is_same_v<F, TypeNetLettreTypeCP>) {
    a.NumeroEntete = ResoudreReference(TableKC<TXiEntete>(b), f.IdentEntete, false, xi, e);
  } else {
    // Layout before 10.0.0: the visibility options are converted by hand to the 32 bits of the
    // article, and the header number is set to 0 for want of a header in that layout.
    a._OptionsVisibilite = static_cast<uint32_t>(f._OptionsVisibilite);
    a.NumeroEntete = 0;
  }
  // Set after the copy, so that no field of the record can replace it: each template read from a
  // file is marked this way.
  a.EstExtrait = true;
  return e;
}

template <class F>
Intf<IResultat> TNetLettreTypeCP_Base<F>::ArticleVersEnregistrement(const TypeLettreTypeCP& a, F& f, TypeNetCommande,
                                                                    uint32_t) {
  Intf<IResultat> e;
  // Only the current layout is written. For the older one the record is left as it was received
  // and the result is null; the two casts to void keep the unused parameters from raising
  // warnings.
  if constexpr (std::is_same_v<F, TypeNetLettreTypeCP>) {
    TBaseXi* b = this->FBaseXi;
    TXiClientServeur_* xi = this->FXi;
    // The copy covers equal names only. The file and the header are named Numero in the article
    // and Ident in the record, so each needs its own line below, and so would any new reference.
    CopierChampsHomonymes(a, f);
    f.IdentFichierExterne =
        ResoudreReferenceNumero(TableKC<TXiFichierExterne>(b), a.NumeroFichierExterne, true, xi, e);
    f.IdentEntete = ResoudreReferenceNumero(TableKC<TXiEntete>(b), a.NumeroEntete, false, xi, e);
  } else {
    (void)a;
    (void)f;
  }
  return e;
}

// The bodies of the template are in this source file, so other units can link only to the layouts
// instantiated here. A further layout needs its own line.
template class TNetLettreTypeCP_Base<TypeNetLettreTypeCP>;
template class TNetLettreTypeCP_Base<TypeNetLettreTypeAvant10_0_0>;

bool TNetLettreType::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  // The namespace must be written out: inside the class the plain name finds this method, which
  // hides the free function of the same name.
  return kc::DeclarerStructureSQL(kSQLLettreType, structures, s);
}

void TNetLettreType::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The pointer comes without its type and the cast checks nothing: it must point to a record of
  // the current layout, not to one of the layout before 10.0.0.
  const auto& f = *static_cast<const TypeNetLettreTypeCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  // Enumerations and option sets go out as text, here and below, whereas references go out as the
  // file idents held in the record, so the exported rows can be joined to one another.
  RemplirColonne(s, "ORIGINECREATION",
                 LibelleOrdinal<TypeOrigineCreationLettreType>(f._OrigineCreation, &OrigineCreationLettreTypeEnTexte));
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "CATEGORIE", LibelleCategorie(f._Categorie));
  RemplirColonne(s, "IDENTLETTRETYPESUIVANTE", f.IdentLettreTypeSuivante);
  RemplirColonne(s, "DELAILETTRETYPESUIVANTE", f.DelaiLettreTypeSuivante);
  RemplirColonne(s, "IDENTFICHIEREXTERNE", f.IdentFichierExterne);
  RemplirColonne(s, "DATECREATION", f.DateCreation);
  RemplirColonne(s, "GENREDESTINATAIRE", LibelleGenre(f._GenreDestinataire));
  RemplirColonne(s, "GENRECIBLE", LibelleGenre(f._GenreCible));
  RemplirColonne(s, "PROPOSEEPARDEFAUT", f.ProposeeParDefaut);
  RemplirColonne(s, "OPTIONSVISIBILITE", LibelleVisibilite(f._OptionsVisibilite));
  RemplirColonne(s, "FICHIERPRESENT", f.FichierPresent);
  RemplirColonne(s, "IDENTENTETE", f.IdentEntete);
}

bool ChargerDocumentMaitre(TXiFichierExterne* fichiers, const std::string& nom, std::string& octets) {
  // Cleared first, and again if a read fails, so that a false result comes with an empty string
  // and not with bytes of an earlier call.
  octets.clear();
  // The name is checked before it is joined to any folder: it has to be a plain file name, without
  // a path of its own.
  if (!fichiers || !platform::EstNomSimple(nom)) return false;
  const std::string dossier = fichiers->GetRepertoireRacine(2);
  const std::string racineBase = fichiers->GetRepertoireRacinePrincipal(2);
  // Without both the folder and the root, the containment test below cannot be made, so nothing is
  // created or read.
  if (dossier.empty() || racineBase.empty()) return false;
  std::error_code ec;
  // The folder is made only inside the base's external-file root.
  const std::filesystem::path relatif =
      std::filesystem::path(dossier).lexically_normal().lexically_relative(std::filesystem::path(racineBase).lexically_normal());
  // The test is on the text of the paths, once "." and ".." are reduced. With the root /d/ext, the
  // folder /d/ext/modeles gives "modeles" and passes, /d/autre gives "../autre" and is refused.
  // The result is empty when no relative path can be formed, for instance between an absolute and
  // a relative one.
  if (relatif.empty() || *relatif.begin() == "..") return false;
  // The error code is not examined: it only keeps the call from throwing. The next line settles
  // the matter, whether the folder was there before, has just been made or could not be made.
  std::filesystem::create_directories(dossier, ec);
  if (!std::filesystem::is_directory(dossier, ec)) return false;
  // The order matters: the copy in the base's own folder is tried first, the one in the folder of
  // originals serves when the first does not exist.
  std::vector<std::string> chemins = {platform::JoindreSousRacine(dossier, nom)};
  const std::string originaux = fichiers->GetRepertoireRacine(11);
  if (!originaux.empty()) chemins.push_back(platform::JoindreSousRacine(originaux, nom));
  for (const std::string& chemin : chemins) {
    // An empty path stands for a join that gave nothing usable; the next candidate is tried.
    if (chemin.empty()) continue;
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link. O_NONBLOCK
    // keeps it from waiting for a writer if the name is a pipe. O_CLOEXEC keeps the descriptor out
    // of programs started meanwhile.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      // Only a missing file leads to the next candidate. Any other failure, such as a refused
      // access or a symbolic link, ends the search, so a file that is present but cannot be opened
      // is not silently replaced by the original.
      if (errno == ENOENT) continue;
      return false;
    }
    struct stat st{};
    bool lu = false;
    // The descriptor is examined, not the path, so the file tested is the very one that is read,
    // even if the name is given to another file in between. Folders, pipes and devices are left
    // unread.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      try {
        // An exception from the read must be caught here, or the close below would be skipped and
        // the descriptor lost. The last argument bounds the size read.
        octets = platform::LireDescripteur(fd, chemin, platform::kTailleLectureMax);
        lu = true;
      } catch (const std::exception&) {
        octets.clear();
      }
    }
    ::close(fd);
    // The first file that opens decides the result: if it cannot be read, the second candidate is
    // not tried.
    return lu;
  }
  return false;
}

void TGestionnaireArticlesInitiauxLettreType::CreerArticlesObligatoires(bool sansCreation) {
  // For each row the method looks for the template, creates it or restores its document if
  // allowed, and then protects it. Running it again is harmless to templates already in place, as
  // they are found by label and addressee.
  auto* lettres = TableKC<TXiLettreType>(FBaseXiKC);
  if (!lettres) return;
  using O = TypeOrigineCreationLettreType;
  using G = TypeGenreIndividu;
  using C = TypeCategorieMessage;
  // Origine gives both the origin and the label of the template. Etudiants tells whether
  // OVM_Etudiants goes into the visibility, and Document is the file name asked of
  // ChargerDocumentMaitre.
  struct Ligne {
    O Origine;
    G Destinataire;
    G Cible;
    C Categorie;
    bool Etudiants;
    const char* Document;
  };
  // Addressee and target differ on the rows about a student sent to a guardian: GI_Parent receives
  // the letter, GI_Etudiant is the one it is about. For the guardian's own password both are
  // GI_Parent. Labels are not kept in this static table but asked for on each run.
  static const Ligne lignes[] = {
      {O::OCLT_Pre_EnsMotDePasse, G::GI_Enseignant, G::GI_Enseignant, C::CM_MotDePasse, false, "ENS_MOTDEPASSE.COU"},
      {O::OCLT_Pre_EtuMotDePasse, G::GI_Etudiant, G::GI_Etudiant, C::CM_MotDePasse, true, "ETU_MOTDEPASSE.COU"},
      {O::OCLT_Pre_EtuReleveAbs, G::GI_Etudiant, G::GI_Etudiant, C::CM_Absence, true, "ETU_RELEVEABS.COU"},
      {O::OCLT_Pre_ParReleveAbs, G::GI_Parent, G::GI_Etudiant, C::CM_Absence, true, "PAR_RELEVEABS.COU"},
      {O::OCLT_Pre_PersonnelMotDePasse, G::GI_Personnel, G::GI_Personnel, C::CM_MotDePasse, false,
       "PER_MOTDEPASSE.COU"},
      {O::OCLT_Pre_EtuAbsenteisme, G::GI_Etudiant, G::GI_Etudiant, C::CM_Absenteisme, true, "ETU_ABSENTEISME.COU"},
      {O::OCLT_Pre_ParAbsenteisme, G::GI_Parent, G::GI_Etudiant, C::CM_Absenteisme, true, "PAR_ABSENTEISME.COU"},
      {O::OCLT_Pre_EtuDemandeJustif, G::GI_Etudiant, G::GI_Etudiant, C::CM_Absence, true, "ETU_DEMANDEJUSTIF.COU"},
      {O::OCLT_Pre_ParDemandeJustif, G::GI_Parent, G::GI_Etudiant, C::CM_Absence, true, "PAR_DEMANDEJUSTIF.COU"},
      {O::OCLT_Pre_EtuConvocOral, G::GI_Etudiant, G::GI_Etudiant, C::CM_Oral, true, "ETU_CONVOCATION_ORAL.COU"},
      {O::OCLT_Pre_ParMotDePasse, G::GI_Parent, G::GI_Parent, C::CM_MotDePasse, true, "PAR_MOTDEPASSE.COU"},
  };
  TXiFichierExterne* fichiers = TableKC<TXiFichierExterne>(FBaseXiKC);
  for (const Ligne& l : lignes) {
    TypeLettreTypeCP m;
    // m is a search key and is not stored itself. It starts from an initialised article, then
    // takes the label and the addressee genre of the row.
    lettres->InitialiserArticle(m);
    m.Libelle = OrigineCreationLettreTypeEnTexte(l.Origine);
    m._GenreDestinataire = static_cast<int32_t>(l.Destinataire);
    // The number is 0 when no template matches. Since the label is part of the key, a template
    // whose label has been changed is not found again.
    uint32_t numero = lettres->FIndexLibelleGenre->ChercherNumero(m);
    // Outside this mode, or with sansCreation, no document is read and nothing is created or
    // repaired; the rows only protect the templates already there.
    if (FBaseXiKC->Mode() == 0 && !sansCreation) {
      std::string octets;
      // The try is inside the loop so that a failure on one template does not keep the following
      // rows from being handled.
      try {
        // When the document is not found the template is not created at all, as creating one needs
        // its content.
        if (ChargerDocumentMaitre(fichiers, l.Document, octets)) {
          TPossede<TFluxSerialisable> flux(Nouveau<TFluxSerialisable>(false));
          flux->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
          // Writing leaves the position at the end of the stream; without going back to 0 the
          // service would have nothing left to read.
          flux->SetPosition(0);
          Intf<IServiceLettreType> service = ServiceBase<IServiceLettreType>(FBaseXiKC);
          if (service && numero != 0) {
            TypeLettreTypeCP existant;
            lettres->LireArticleExistant(numero, existant);
            // The document of an existing template is replaced only when its physical file is not
            // valid. One that is valid is kept, along with whatever changes were made to it.
            if (!fichiers || !fichiers->FichierPhysiqueValide(existant.NumeroFichierExterne))
              service->ModifierEnregistrementStreamFichier(numero, flux.get());
          } else if (service) {
            // No template yet: the service creates it from the stream, under the label that was
            // searched for, so that the next run finds it.
            TypeOptionsVisibiliteMessage visibilite;
            if (l.Etudiants) visibilite.Inclure(TypeOptionVisibiliteMessage::OVM_Etudiants);
            uint32_t cree = 0;
            Intf<IResultat> r = service->Creer(l.Document, flux.get(), l.Origine, m.Libelle, l.Categorie,
                                               Now(), l.Destinataire, l.Cible, visibilite, cree);
            // A null result counts as success. On an error numero stays 0 instead of taking a
            // number that stands for nothing.
            if (!(r && r->EstErreur())) numero = cree;
          }
        }
      } catch (const std::exception&) {
        // The template stays as found.
      }
    }
    // Outside the condition on purpose of protection: templates found in any mode pass here.
    // numero is still 0 when the template was neither found nor created.
    lettres->ProtegerArticle(numero);
  }
}

TDeclarationTable TInstanciateurLettreType::Declaration() {
  TDeclarationTable d =
      DeclarationTable<TNetLettreType>("LETTRETYPE", typeid(TXiLettreType), TypeVersion{7, 0, 0, 0});
  // Files older than 10.0.0 are read with the earlier layout. The null at the end means that no
  // action follows the reading of an article, unlike MAILTYPE below.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetLettreTypeAvant10_0_0>(), nullptr}};
  // A factory and not an object: the manager is made when it is asked for, with the base it is
  // then given.
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxLettreType>(b));
  };
  return d;
}

// --- letters sent

template <class F>
Intf<IResultat> TNetLettreEnvoyeeCP_Base<F>::EnregistrementVersArticle(const F& f, TypeLettreEnvoyeeCP& a,
                                                                       TypeNetCommande) {
  Intf<IResultat> e;
  TBaseXi* b = this->FBaseXi;
  TXiClientServeur_* xi = this->FXi;
  // The addressee and the target are left to a method that each reader defines for its own layout,
  // since the current one and the one before 10.0.0 do not resolve them by the same rules. The
  // rest of the conversion is common to both.
  EnregistrementVersArticleIndividus(f, a, e);
  CopierChampsHomonymes(f, a);
  a.NumeroFichierExterne = ResoudreReference(TableKC<TXiFichierExterne>(b), f.IdentFichierExterne, true, xi, e);
  // The template is optional, so a letter can be read without it. The external file above is
  // required.
  a.NumeroLettreType = ResoudreReference(TableKC<TXiLettreType>(b), f.IdentLettreType, false, xi, e);
  if constexpr (std::is_same_v<F, TypeNetLettreEnvoyeeCP>) {
    a.NumeroEntete = ResoudreReference(TableKC<TXiEntete>(b), f.IdentEntete, false, xi, e);
  } else {
    // The layout before 10.0.0 takes neither header nor medium from the record: the header is 0
    // and the medium is set to a plain letter.
    a.NumeroEntete = 0;
    a.Media = TypeMediaLettreEnvoyee{TypeMediaMessage::MLE_Lettre};
  }
  return e;
}

template <class F>
Intf<IResultat> TNetLettreEnvoyeeCP_Base<F>::ArticleVersEnregistrement(const TypeLettreEnvoyeeCP& a, F& f,
                                                                       TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  TBaseXi* b = this->FBaseXi;
  TXiClientServeur_* xi = this->FXi;
  // This comes before the copy, so the genres in f are not filled yet when the persons are
  // resolved. See the method itself.
  ArticleVersEnregistrementIndividus(a, f, e);
  CopierChampsHomonymes(a, f);
  f.IdentFichierExterne = ResoudreReferenceNumero(TableKC<TXiFichierExterne>(b), a.NumeroFichierExterne, true, xi, e);
  f.IdentLettreType = ResoudreReferenceNumero(TableKC<TXiLettreType>(b), a.NumeroLettreType, false, xi, e);
  // Decided at compile time: for the older layout the line is discarded, and its record is not
  // asked for a header ident.
  if constexpr (std::is_same_v<F, TypeNetLettreEnvoyeeCP>)
    f.IdentEntete = ResoudreReferenceNumero(TableKC<TXiEntete>(b), a.NumeroEntete, false, xi, e);
  return e;
}

template class TNetLettreEnvoyeeCP_Base<TypeNetLettreEnvoyeeCP>;
template class TNetLettreEnvoyeeCP_Base<TypeNetLettreEnvoyeeAvant10_0_0>;

void TNetLettreEnvoyee::EnregistrementVersArticleIndividus(const TypeNetLettreEnvoyeeCP& f, TypeLettreEnvoyeeCP& a,
                                                           Intf<IResultat>& e) {
  // The genres must be taken from f. The caller runs this method before it copies the fields of
  // the same name, so those of a are not set yet.
  a.NumeroDestinataire = PersonneLue(FBaseXi, f._GenreDestinataire, f.IdentDestinataire, false, FXi, e);
  a.NumeroCible = PersonneLue(FBaseXi, f._GenreCible, f.IdentCible, false, FXi, e);
}

void TNetLettreEnvoyee::ArticleVersEnregistrementIndividus(const TypeLettreEnvoyeeCP& a, TypeNetLettreEnvoyeeCP& f,
                                                           Intf<IResultat>& e) {
  // For the same reason as on reading, the genres come from the source, here the article: f has
  // not received its own at this point.
  f.IdentDestinataire = PersonneEcrite(FBaseXi, a._GenreDestinataire, a.NumeroDestinataire, FXi, e);
  f.IdentCible = PersonneEcrite(FBaseXi, a._GenreCible, a.NumeroCible, FXi, e);
}

void TNetLettreEnvoyeeAvant10_0_0::EnregistrementVersArticleIndividus(const TypeNetLettreEnvoyeeAvant10_0_0& f,
                                                                      TypeLettreEnvoyeeCP& a, Intf<IResultat>& e) {
  // Only teachers, students and guardians were addressed then.
  auto ancien = [](int32_t genre) { return genre >= 0 && genre <= static_cast<int32_t>(TypeGenreIndividu::GI_Parent); };
  // Two differences from the current layout: the person is required when the genre is in the
  // accepted range, and a genre outside it gives 0 without a lookup or an error. The range relies
  // on the order of the enumeration, so a value inserted before GI_Parent would widen it.
  a.NumeroDestinataire =
      ancien(f._GenreDestinataire) ? PersonneLue(FBaseXi, f._GenreDestinataire, f.IdentDestinataire, true, FXi, e) : 0;
  a.NumeroCible = ancien(f._GenreCible) ? PersonneLue(FBaseXi, f._GenreCible, f.IdentCible, true, FXi, e) : 0;
}

bool TNetLettreEnvoyee::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLLettreEnvoyee, structures, s);
}

void TNetLettreEnvoyee::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetLettreEnvoyeeCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "GENREDESTINATAIRE", LibelleGenre(f._GenreDestinataire));
  // The names, the class and the template label come from the record itself, not from the linked
  // rows. They can therefore be exported even when the person or the template is no longer found.
  RemplirColonne(s, "NOMDESTINATAIRE", f.NomDestinataire);
  RemplirColonne(s, "IDENTDESTINATAIRE", f.IdentDestinataire);
  RemplirColonne(s, "GENRECIBLE", LibelleGenre(f._GenreCible));
  RemplirColonne(s, "NOMCIBLE", f.NomCible);
  RemplirColonne(s, "NOMCLASSECIBLE", f.NomClasseCible);
  RemplirColonne(s, "IDENTCIBLE", f.IdentCible);
  RemplirColonne(s, "CATEGORIE", LibelleCategorie(f._Categorie));
  RemplirColonne(s, "DATEENVOI", f.DateEnvoi);
  RemplirColonne(s, "IDENTFICHIEREXTERNE", f.IdentFichierExterne);
  RemplirColonne(s, "LIBELLELETTRETYPE", f.LibelleLettreType);
  RemplirColonne(s, "IDENTLETTRETYPE", f.IdentLettreType);
  RemplirColonne(s, "PRODUITENVOYEUR", LibelleProduitMessage(f.ProduitEnvoyeur));
  RemplirColonne(s, "IDENTENTETE", f.IdentEntete);
  RemplirColonne(s, "MEDIA", MediaLettreEnvoyeeEnTexte(f.Media, true, true, true));
}

TDeclarationTable TInstanciateurLettreEnvoyee::Declaration() {
  TDeclarationTable d =
      DeclarationTable<TNetLettreEnvoyee>("LETTREENVOYEE", typeid(TXiLettreEnvoyee), TypeVersion{7, 0, 0, 0});
  // As for LETTRETYPE, files older than 10.0.0 go to the earlier reader, with no action after the
  // reading.
  d.Anciens = {{TypeVersion{10, 0, 0}, FabriqueNetXi<TNetLettreEnvoyeeAvant10_0_0>(), nullptr}};
  return d;
}

// --- e-mail templates

bool RemplacerBalisesAccentuees(TypeMailTypeCP& modele) {
  // The words are compared exactly, case included, and wherever they stand in the text: "Matière"
  // is replaced, also inside a longer word, while "matière" is not.
  static const std::pair<const char*, const char*> paires[] = {{"Matière", "Matiere"},
                                                               {"Période", "Periode"},
                                                               {"LibelléLong", "LibelleLong"},
                                                               {"Durée", "Duree"},
                                                               {"Créneau", "Creneau"}};
  bool change = false;
  auto remplacer = [&](std::string& texte, const std::string& mot, const std::string& par) {
    // The search goes on after the replacement, whose length differs from that of the word found.
    // In UTF-8 "Matière" takes 8 bytes and "Matiere" 7: found at 2, it is replaced and the search
    // resumes at 9, right behind it. Adding 8 would skip one byte.
    for (size_t p = texte.find(mot); p != std::string::npos; p = texte.find(mot, p + par.size())) {
      texte.replace(p, mot.size(), par);
      change = true;
    }
  };
  for (const auto& [mot, par] : paires) {
    remplacer(modele.Objet, mot, par);
    remplacer(modele.Texte, mot, par);
  }
  // True as soon as one word was replaced in the subject or in the text, which lets the caller
  // leave unchanged templates alone.
  return change;
}

Intf<IResultat> TActionRemplacementBalisesAccentuees::Executer(uint32_t numero) {
  auto* modeles = TableKC<TXiMailType>(FBaseXi);
  // The action runs after the article was read, so the article is checked again by its number
  // before its data is used.
  if (!modeles || !modeles->ArticleExiste(numero)) return nullptr;
  // The work is done on a copy, and the table is told through Modifier only if a word was
  // replaced.
  TypeMailTypeCP m = *modeles->Donnees(numero);
  if (RemplacerBalisesAccentuees(m)) modeles->Modifier(numero, m);
  return nullptr;
}

Intf<IResultat> TNetMailTypeAvant12_0_0::EnregistrementVersArticle(const TypeNetMailTypeCP& f, TypeMailTypeCP& a,
                                                                   TypeNetCommande c) {
  Intf<IResultat> e = TNetMailTypeCP::EnregistrementVersArticle(f, a, c);
  // Activer marks the action for the article just read. Only the tag replacement is chosen, so
  // other actions on the list keep their state. No text is examined here:
  // RemplacerBalisesAccentuees later finds out whether there is anything to change.
  for (auto& action : FActionsPostLecture)
    if (dynamic_cast<TActionRemplacementBalisesAccentuees*>(action.get())) action->Activer();
  return e;
}

bool TNetMailType::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLMailType, structures, s);
}

void TNetMailType::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetMailTypeCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "ORIGINECREATION",
                 LibelleOrdinal<TypeOrigineCreationMailType>(f._OrigineCreation, &LibelleOrigineCreationMailType));
  RemplirColonne(s, "LIBELLE", f.Libelle);
  // Mail templates have their own category enumeration, so LibelleCategorie, made for letters and
  // SMS, would give wrong names here.
  RemplirColonne(s, "CATEGORIE", LibelleOrdinal<TypeCategorieModeleMail>(f._Categorie, &CategorieModeleMailEnTexte));
  RemplirColonne(s, "OBJET", f.Objet);
  RemplirColonne(s, "TEXTE", f.Texte);
  // A constant, not a field of the record: each exported row has the same value.
  RemplirColonne(s, "PRODUITS", std::string("KC"));
  RemplirColonne(s, "OPTIONSVISIBILITE", LibelleVisibilite(f._OptionsVisibilite));
}

TDeclarationTable TInstanciateurMailType::Declaration() {
  TDeclarationTable d = DeclarationTable<TNetMailType>("MAILTYPE", typeid(TXiMailType), TypeVersion{9, 0, 0, 0});
  // The record structure is the same before and after version 12; the older reader is there for
  // the accented tags. The last entry makes the action which that reader looks for in its list:
  // without it the loop there would find nothing and the tags would stay accented.
  d.Anciens = {{TypeVersion{12}, FabriqueNetXi<TNetMailTypeAvant12_0_0>(), [](TBaseXi* b) {
                  return std::unique_ptr<TActionPostLectureArticle>(
                      std::make_unique<TActionRemplacementBalisesAccentuees>(b));
                }}};
  return d;
}

// --- SMS templates

bool TNetSMSType::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSMSType, structures, s);
}

void TNetSMSType::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  // The caller must pass a TypeNetSMSTypeCP, as nothing checks the cast.
  const auto& f = *static_cast<const TypeNetSMSTypeCP*>(enregistrement);
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "ORIGINECREATION",
                 LibelleOrdinal<TypeOrigineCreationSMSType>(f._OrigineCreation, &LibelleOrigineCreationSMSType));
  RemplirColonne(s, "GENREDESTINATAIRE", LibelleGenre(f._GenreDestinataire));
  // Unlike mail templates, SMS templates share the category enumeration of the letters, hence the
  // common function.
  RemplirColonne(s, "CATEGORIE", LibelleCategorie(f._Categorie));
  RemplirColonne(s, "LIBELLE", f.Libelle);
  RemplirColonne(s, "TEXTE", f.Texte);
  RemplirColonne(s, "PROPOSEPARDEFAUT", f.ProposeParDefaut);
  RemplirColonne(s, "OPTIONSVISIBILITE", LibelleVisibilite(f._OptionsVisibilite));
}

namespace {

// The template of that addressee, category and label: found, or created
// through the service unless `sansCreation`; 0 when there is none.
uint32_t AssurerSMSType(TBaseXiKC* base, TXiSMSType* modeles, bool sansCreation, TypeOrigineCreationSMSType origine,
                        TypeGenreIndividu destinataire, TypeCategorieMessage categorie, const std::string& libelle,
                        const std::string& texte, TypeOptionsVisibiliteMessage visibilite) {
  TypeSMSTypeCP m;
  modeles->InitialiserArticle(m);
  // The three fields set here make up the search key. The text is not part of it, so a template
  // whose text was rewritten is still found and is not created a second time.
  m._GenreDestinataire = static_cast<int32_t>(destinataire);
  m._Categorie = static_cast<int32_t>(categorie);
  m.Libelle = libelle;
  uint32_t numero = modeles->FIndexGenreCategorieLibelle->ChercherNumero(m);
  // An existing template is returned as it is, without touching its text or visibility. If none
  // exists and sansCreation is true, this returns 0.
  if (numero != 0 || sansCreation) return numero;
  Intf<IServiceSMSType> service = ServiceBase<IServiceSMSType>(base);
  if (!service) return 0;
  try {
    uint32_t cree = 0;
    Intf<IResultat> r = service->Creer(origine, destinataire, categorie, libelle, texte, visibilite, cree);
    // An error gives 0 whatever cree holds; a null result counts as success. If the service sets
    // cree to 7 without an error, 7 is returned.
    return r && r->EstErreur() ? 0 : cree;
  } catch (const std::exception&) {
    // A failure is reported as 0, like a missing template, so the caller can go on with the next
    // one.
    return 0;
  }
}

}  // namespace

void TGestionnaireArticlesInitiauxSMSType::CreerArticlesObligatoires(bool sansCreation) {
  auto* modeles = TableKC<TXiSMSType>(FBaseXiKC);
  if (!modeles) return;
  // Given to the student row only; the teacher and staff rows have an empty visibility.
  TypeOptionsVisibiliteMessage etudiants;
  etudiants.Inclure(TypeOptionVisibiliteMessage::OVM_Etudiants);
  struct Ligne {
    std::string Libelle;
    TypeGenreIndividu Destinataire;
    std::string Texte;
    TypeOptionsVisibiliteMessage Visibilite;
  };
  // Not static, unlike the rows of the letter templates: labels and texts are asked of the
  // resources on each call. As the label belongs to the search key, a change of its wording makes
  // the old template go unfound and a new one be created beside it.
  const Ligne lignes[] = {
      {rs::NetTableKCSMSType_RS_SMSEspaceEnseignant(), TypeGenreIndividu::GI_Enseignant,
       rs::NetTableKCSMSType_RS_SMSEspaceEnseignantMotDePasseTexte(), {}},
      {rs::NetTableKCSMSType_RS_SMSEspaceEtudiant(), TypeGenreIndividu::GI_Etudiant,
       rs::NetTableKCSMSType_RS_SMSEspaceEtudiantMotDePasseTexte(), etudiants},
      {rs::NetTableKCSMSType_RS_SMSEspacePersonnel(), TypeGenreIndividu::GI_Personnel,
       rs::NetTableKCSMSType_RS_SMSEspacePersonnelMotDePasseTexte(), {}},
  };
  // Protection applies to the templates found as well as to those just created. The number passed
  // is 0 when AssurerSMSType had neither.
  for (const Ligne& l : lignes)
    modeles->ProtegerArticle(AssurerSMSType(FBaseXiKC, modeles, sansCreation,
                                            TypeOrigineCreationSMSType::OCSMST_Expl_MotDePasse, l.Destinataire,
                                            TypeCategorieMessage::CM_MotDePasse, l.Libelle, l.Texte, l.Visibilite));
}

void TGestionnaireArticlesInitiauxSMSType::CreerArticlesParDefaut(uint32_t) {
  auto* modeles = TableKC<TXiSMSType>(FBaseXiKC);
  // Only a table still empty now gets the example.
  if (!modeles || modeles->GetNbArticles() > 0) return;
  // The text starts with a tag between guillemets on a line of its own, then comes the body of the
  // example.
  const std::string texte = "«" + rs::NetTableKCSMSType_RS_BaliseCivNomProf() + "»\r\n" +
                            rs::NetTableKCSMSType_RS_SMSTypeExempleTexte();
  // The number returned is not used: unlike the password templates, the example is not protected.
  // The false allows the creation.
  AssurerSMSType(FBaseXiKC, modeles, false, TypeOrigineCreationSMSType::OCSMST_Expl_EnsBonneRentree,
                 TypeGenreIndividu::GI_Enseignant, TypeCategorieMessage::CM_Divers,
                 rs::NetTableKCSMSType_RS_SMSTypeExemple(), texte, {});
}

TDeclarationTable TInstanciateurSMSType::Declaration() {
  // There is no list of earlier layouts here: a single reader is declared for the table.
  TDeclarationTable d = DeclarationTable<TNetSMSType>("SMSTYPE", typeid(TXiSMSType), TypeVersion{7, 0, 0, 0});
  d.Gestionnaire = [](TBaseXi* b) {
    return Intf<IGestionnaireArticlesInitiaux>(Nouveau<TGestionnaireArticlesInitiauxSMSType>(b));
  };
  return d;
}

// --- SMS sent

Intf<IResultat> TNetSMSEnvoyeCP::EnregistrementVersArticle(const TypeNetSMSEnvoyeCP& f, TypeSMSEnvoyeCP& a,
                                                           TypeNetCommande) {
  Intf<IResultat> e;
  // As for the letters sent, the persons are resolved by a separate method before the common
  // fields are copied, and both kinds of reference go from ident to number.
  EnregistrementVersArticleIndividus(f, a, e);
  CopierChampsHomonymes(f, a);
  // Optional: an SMS can be read without its template, and LIBELLESMSTYPE is exported from the
  // record's own label.
  a.NumeroSMSType = ResoudreReference(TableKC<TXiSMSType>(FBaseXi), f.IdentSMSType, false, FXi, e);
  return e;
}

Intf<IResultat> TNetSMSEnvoyeCP::ArticleVersEnregistrement(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& f,
                                                           TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  // Runs before the copy, so the method called must take the genres from the article and not from
  // f.
  ArticleVersEnregistrementIndividus(a, f, e);
  CopierChampsHomonymes(a, f);
  f.IdentSMSType = ResoudreReferenceNumero(TableKC<TXiSMSType>(FBaseXi), a.NumeroSMSType, false, FXi, e);
  return e;
}

void TNetSMSEnvoye::EnregistrementVersArticleIndividus(const TypeNetSMSEnvoyeCP& f, TypeSMSEnvoyeCP& a,
                                                       Intf<IResultat>& e) {
  // Genres from f, as a has not received them yet. Neither person is required, so an SMS is kept
  // when one of them is not found.
  a.NumeroDestinataire = PersonneLue(FBaseXi, f._GenreDestinataire, f.IdentDestinataire, false, FXi, e);
  a.NumeroCible = PersonneLue(FBaseXi, f._GenreCible, f.IdentCible, false, FXi, e);
}

void TNetSMSEnvoye::ArticleVersEnregistrementIndividus(const TypeSMSEnvoyeCP& a, TypeNetSMSEnvoyeCP& f,
                                                       Intf<IResultat>& e) {
  // The article gives the genres here, for f is filled only after this call.
  f.IdentDestinataire = PersonneEcrite(FBaseXi, a._GenreDestinataire, a.NumeroDestinataire, FXi, e);
  f.IdentCible = PersonneEcrite(FBaseXi, a._GenreCible, a.NumeroCible, FXi, e);
}

bool TNetSMSEnvoye::DeclarerStructureSQL(std::map<std::string, TStructureTable*>& structures, TStructureTable& s) {
  return kc::DeclarerStructureSQL(kSQLSMSEnvoye, structures, s);
}

void TNetSMSEnvoye::RemplirStructureSQL(TStructureTable& s, const void* enregistrement) {
  const auto& f = *static_cast<const TypeNetSMSEnvoyeCP*>(enregistrement);
  // An SMS sent from a password template carries a login and a password:
  // its text is not exported.
  bool motDePasse = false;
  if (auto* modeles = TableKC<TXiSMSType>(FBaseXi); modeles && f.IdentSMSType != 0) {
    // The record holds a file ident, whereas the table is read by number, hence this conversion
    // before the category of the template can be looked at.
    const uint32_t numero = modeles->NumeroDeIdent(f.IdentSMSType);
    if (numero != 0 && modeles->ArticleExiste(numero))
      motDePasse = modeles->Donnees(numero)->_Categorie == static_cast<int32_t>(TypeCategorieMessage::CM_MotDePasse);
  }
  RemplirColonne(s, "IDENT", f.Ident);
  RemplirColonne(s, "CRSMID", f.CRSMID);
  RemplirColonne(s, "DATEENVOI", f.DateEnvoi);
  RemplirColonne(s, "GENRECIBLE", LibelleGenre(f._GenreCible));
  RemplirColonne(s, "NOMCIBLE", f.NomCible);
  RemplirColonne(s, "NOMCLASSECIBLE", f.NomClasseCible);
  RemplirColonne(s, "IDENTCIBLE", f.IdentCible);
  RemplirColonne(s, "GENREDESTINATAIRE", LibelleGenre(f._GenreDestinataire));
  RemplirColonne(s, "NOMDESTINATAIRE", f.NomDestinataire);
  RemplirColonne(s, "TELDESTINATAIRE", f.TelDestinataire);
  RemplirColonne(s, "IDENTDESTINATAIRE", f.IdentDestinataire);
  RemplirColonne(s, "LIBELLESMSTYPE", f.LibelleSMSType);
  RemplirColonne(s, "IDENTSMSTYPE", f.IdentSMSType);
  // The column is still filled, with an empty text, and the other columns of the row are exported
  // as usual.
  RemplirColonne(s, "TEXTE", motDePasse ? std::string() : f.Texte);
  RemplirColonne(s, "CODESTATUT", f.CodeStatut);
  RemplirColonne(s, "ERREUR", f.Erreur);
  RemplirColonne(s, "COUT", f.Cout);
  RemplirColonne(s, "ESTEXTRAIT", f.EstExtrait);
}

TDeclarationTable TInstanciateurSMSEnvoye::Declaration() {
  // Neither an earlier layout nor a manager of initial articles is added: sent messages have no
  // rows to create in advance.
  return DeclarationTable<TNetSMSEnvoye>("SMSENVOYE", typeid(TXiSMSEnvoye), TypeVersion{7, 0, 0, 0});
}

}  // namespace kc
