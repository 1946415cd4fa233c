/*
 * Connects a KC base in memory to its network and file representation. Two static lists drive the
 * work: one pairs parameter tags with the root's parameter objects, the other names the data
 * tables. TNetBaseKC walks the first list when parameters are declared and the second when data is
 * declared, and keeps the created tables by tag for later lookup. Much of this depends on
 * FBaseXiKC, the root seen as a TBaseXiKC, which may be null. The instantiator at the end supplies
 * the matching file object and the patch list, the latter only for a base with such a root.
 */
#include "netbase/NetBaseKC.h"

#include <set>

#include "model/BaseXiKC.h"
#include "model/Cours.h"
#include "model/Eleves.h"
#include "model/FichiersExternes.h"
#include "model/ParametresArchivage.h"
#include "model/ParametresConfiguration.h"
#include "model/ParametresDemiPension.h"
#include "model/ParametresExportICAL.h"
#include "model/ParametresExports.h"
#include "model/ParametresImports.h"
#include "model/ParametresIndispoParDefaut.h"
#include "model/ParametresLibelleHeure.h"
#include "model/ParametresLibelleSequence.h"
#include "model/ParametresModificationTraduction.h"
#include "model/ParametresNotation.h"
#include "model/ParametresProprietes.h"
#include "model/ParametresSauvegarde.h"
#include "model/ParametresSite.h"
#include "model/ParametresStatutProfesseur.h"
#include "model/ParametresTemps.h"
#include "netbase/FichierParametresKC.h"
#include "netbase/ListePatcheursNetBaseKC.h"
#include "netbase/NetParametresBaseKC.h"
#include "netbase/NetParametresKC_Auto.h"
#include "netbase/NetParametresKC_Configuration.h"
#include "netbase/NetParametresKC_Grille.h"
#include "netbase/NetXi.h"
#include "netbase/tables/TablesKC.h"

namespace kc {

namespace {

// A block class of the product with what the ".kal" file asks of it beyond
// its current layout: its older layouts, its work after the read and its
// preparation before a write, each only when the class has it. A block
// without an older layout refuses, with the block's name, a file that
// would need one.
template <class B>
class TBlocKC : public B,
                public ILectureAncienneParametres,
                public IApresLectureParametres,
                public IPreparationEcritureParametres {
 public:
  using B::B;
  // The choice rests on d alone; the version argument is ignored. Falling through both tests,
  // because d is another value or because B lacks the matching reader, ends in
  // RefuserAncienFormat. For example, d equal to Avant11 on a class that only has LireAvant12_0_0
  // is refused rather than read with the wrong layout.
  void LireAncien(IFormatter* f, const TypeVersion&, TypeDispositionAncienneParametres d) override {
    // The requires test depends on B, so the compiler discards the call for a class without this
    // method. With a plain if, such a class would not compile.
    if constexpr (requires(B& b) { b.LireAvant12_0_0(f); })
      if (d == TypeDispositionAncienneParametres::Avant12) return B::LireAvant12_0_0(f);
    if constexpr (requires(B& b) { b.LireAvant11_0_0(f); })
      if (d == TypeDispositionAncienneParametres::Avant11) return B::LireAvant11_0_0(f);
    RefuserAncienFormat(this->Nom());
  }
  void ApresLectureParametres() override {
    if constexpr (requires(B& b) { b.TraiterApresLecture(); }) B::TraiterApresLecture();
  }
  void PreparerEcriture() override {
    // The B:: qualifier matters here: an unqualified call would find this override again and
    // recurse without end.
    if constexpr (requires(B& b) { b.PreparerEcriture(); }) B::PreparerEcriture();
  }
};

// The static_cast does no check at run time. It is valid only because KC_BLOC derives both the
// accessor and P from the same N, so an entry written by hand must keep that pairing.
template <class B, class P>
TPossede<TNetParametresBase> Bloc(TNetBaseTrans* base, const char*, TParametresBase* parametres) {
  return TPossede<TNetParametresBase>(Nouveau<TBlocKC<B>>(base, static_cast<P*>(parametres)));
}

// One name yields the three parts of an entry. KC_BLOC("CFG", ParametresConfiguration) gives the
// tag "CFG", a lambda returning b.ParametresConfiguration(), and
// &Bloc<TNetParametresConfiguration, TParametresConfiguration>. A new block therefore needs an
// accessor, a T class and a TNet class that share the same suffix.
#define KC_BLOC(TAG, N) \
  { TAG, [](TBaseXiKC& b) -> TParametresBase* { return b.N(); }, &Bloc<TNet##N, T##N> }

}  // namespace

// The list is built on the first call and then shared by reference. Its order is the order in
// which DeclarerParametresBase adds the blocks.
const std::vector<TEntreeBlocKC>& BlocsBaseKC() {
  static const std::vector<TEntreeBlocKC> blocs = {
      KC_BLOC("PRMARCHV", ParametresArchivage),
      KC_BLOC("CFG", ParametresConfiguration),
      KC_BLOC("PRMEXPICAL", ParametresExportICAL),
      KC_BLOC("PRMEXPCARNELIS", ParametresExportCarnelis),
      KC_BLOC("PRMEXPSQL", ParametresExportSQL),
      KC_BLOC("PRMEXPTXT", ParametresExportTexte),
      KC_BLOC("PRMIMPSQL", ParametresImportSQL),
      KC_BLOC("PRMIMPTXT", ParametresImportTexte),
      KC_BLOC("INDISPO", ParametresIndispoParDefaut),
      KC_BLOC("ModifTraduction", ParametresModificationTraduction),
      KC_BLOC("Notation", ParametresNotation),
      KC_BLOC("PROPRIETES", ParametresProprietes),
      KC_BLOC("PRMSAUV", ParametresSauvegarde),
      KC_BLOC("PRMSAUVMONO", ParametresSauvegardeMonoposte),
      KC_BLOC("STPR", ParametresStatutProfesseur),
      KC_BLOC("TPS", ParametresTemps),
      KC_BLOC("LIBH", ParametresLibelleHeure),
      KC_BLOC("DP", ParametresDemiPension),
      KC_BLOC("LIBS", ParametresLibelleSequence),
      KC_BLOC("SIT", ParametresSite),
  };
  return blocs;
}

#undef KC_BLOC

// The order here is the order in which DeclarerNetDonnees instantiates the tables. A tag for which
// InstanciateurTableKC gives nothing is passed over, so listing a tag does not by itself create a
// table.
const std::vector<std::string>& TablesBaseKC() {
  // "LIBELLECLASSE", "LIBELLESALLE", "PHO" and "MEMOCOURS" only read older
  // files.
  static const std::vector<std::string> tags = {
      "ACTIVITEENTREPRISE", "ASSURANCE", "AUTORISATIONPROFESSEUR", "AVANTAGEENNATURE",
      "CALENDRIERNOTATIONHISTORIQUE", "CIVILITE", "CopieGroupeUtilisateur", "COPIEUTILISATEUR", "CALENDRIER",
      "CALENDRIERNOTATION", "COUTHORAIRE", "CURSUS", "DECISION", "ELEVEHISTORIQUE", "ENTETE", "FAMILLE",
      "FICHIEREXTERNE", "FONCTIONDANSENTREPRISE", "FIM", "GENREETABLISSEMENT", "ETABLISSEMENT", "GENRENOTATION",
      "JOURFERIE", "LIBELLEMATIERECURSUS", "LPA", "PARVANEL", "MAILTYPE", "MATIERE", "MODALITEADMISSION",
      "MODIFICATIONTRADUCTION", "MODULE", "MATIERECURSUS", "MOTIFANNULATION", "MOTIFCOTISATION", "MUTUELLE",
      "PANNEAULUMINEUX", "INFOAFFICHEEPANNEAULUMINEUX", "PAYS", "LIEU", "PERIODE", "PERIODENOTATION",
      "PERIODENOTATIONHISTORIQUE", "PERSONNEL", "PONDERATION", "PON", "PROVINCE", "ELEVE", "ENTREPRISE",
      "MAITREDESTAGE", "PUBLICATIONSURINTERNET", "RAPPORTDIMPORT", "REGROUPEMENTCOURS", "RELATIONCURSUSMODULE",
      "RELATIONMATIERE", "RESSOURCEHISTORIQUE", "SERVICENOTATION", "DEVOIR", "NOTEDELEVE",
      "RELATIONPERIODENOTATIONSERVICENOTATION", "APPRECIATION", "RELATIONELEVESERVICENOTATION",
      "RELATIONSERVICENOTATIONGENRENOTATION", "RELATIONSERVICENOTATION", "SERVICENOTATIONHISTORIQUE",
      "RELATIONHISTORIQUEPERIODENOTATIONSERVICENOTATION", "SIGNATURE", "MAQUETTEBULLETIN", "MAQUETTERELEVE", "SITE",
      "SIT", "RSP", "REB", "SOURCEIMPORTAUTO", "SOUSFAMILLE", "STATUTPROFESSEUR", "RESSOURCE", "AUTHENTIFIANT",
      "DISPONIBILITERESSOURCE", "DOJ", "LETTRETYPE", "LETTREENVOYEE", "LIENSPARTIE", "MODULENOTATION",
      "MODULENOTATIONHISTORIQUE", "PARTITION", "PRO", "CTN", "PROTECTIONRESSOURCE", "QUOTITEPROF",
      "RELATIONCOORDINATEURPROMOTION", "RELATIONCOUTPROFESSEUR", "RELATIONDEVOIRRESSOURCEPERIODENOTATION", "RDJ",
      "RELATIONELEVERESSOURCEPERIODENOTATION", "RELATIONHISTORIQUEPERIODENOTATIONMODULENOTATION",
      "RELATIONHISTORIQUERESSOURCEELEVE", "MOYENNEHISTORIQUE", "RELATIONHISTORIQUERESSOURCEPERIODENOTATION",
      "RELATIONHISTORIQUESERVICENOTATIONMODULENOTATION", "RELATIONLOGISTICIENSALLE", "PANNEAULUMINEUXRESSOURCE",
      "RELATIONPERIODENOTATIONMODULENOTATION", "RELPROFDIPLOME", "RELATIONPROGRAMMERESSOURCE",
      "RelationRessourceEleve", "RELATIONRESSOURCEMATIERE", "RELATIONRESSOURCEPARTITION",
      "RELATIONRESSOURCEPERIODENOTATION", "RELATIONRESSOURCES", "RELATIONRESSOURCESERVICENOTATION",
      "RELATIONSERVICENOTATIONMODULENOTATION", "RESSOURCECURSUS", "SMSTYPE", "MOTIFABSENCE", ".ABE", "SMSENVOYE",
      "STAGE", "DATESDESTAGE", "DOS", "RELATIONSTAGEAVANTAGEENNATURE", "TRAJETSITE", "TYPOLOGIECOURS",
      "APPORTCURSUS", "COURS", "RELATIONPARENTECOURS", "ANNULATIONCOURS", "APPEL", "DEMRESERVATION",
      "DEMRESHISTORIQUECOURS", "DISPONIBILITECOURS", "MODELECOURS", "ORAL", "PERSONNALISATIONCURSUS",
      "PROTECTIONCOURS", "PROTECTIONMODELECOURS", "RELATIONANNULATIONCOURSRESSOURCE", "RELATIONCOURS",
      "RELATIONCOURSCURSUS", "DEMRESERVATIONDESTINATAIRE", "RELATIONDEMANDERESERVATIONHISTORIQUECOURSRESSOURCE",
      "RELATIONDEMANDERESERVATIONRELATIONCOURS", "DEMRESERVATIONRESSOURCE", "DEMRESERVATIONFAMILLE",
      "RELATIONFAMILLE", "RELATIONMODELECOURSFAMILLE", "RELATIONORALELEVE", "URL", "RELATIONURLPROGRAMMECONTENU",
      "LIBELLECLASSE", "LIBELLESALLE", "PHO", "MEMOCOURS"};
  return tags;
}

// --- TNetBaseKC

TNetBaseKC::TNetBaseKC(uint32_t cle, TBaseXiKC* baseXi, uint32_t options, Intf<IPersonnalisationNetBase> instanciateur,
                       TGestionnaireInvocateursMultiples* gestionnaireOuverture)
    : TNetBaseTrans(cle, baseXi, options, std::move(instanciateur), gestionnaireOuverture), FBaseXiKC(baseXi) {
  // FAbonne becomes true only when an event source exists, so the destructor knows whether there
  // is a subscription to remove.
  if (auto inv = GetInvocateurEvenementNetBase()) {
    inv->Ajouter(TEvenementNetBase(this, &TNetBaseKC::SurEvenement));
    FAbonne = true;
  }
}

TNetBaseKC::~TNetBaseKC() {
  // FAbonne is already false if the destruction event came first, which avoids removing the same
  // subscription twice.
  if (FAbonne)
    if (auto inv = GetInvocateurEvenementNetBase()) inv->Retirer(TEvenementNetBase(this, &TNetBaseKC::SurEvenement));
  FAbonne = false;
}

void TNetBaseKC::SurEvenement(TNetBase*, TypeEvenementNetBase evenement) {
  // Unsubscribing here and clearing FAbonne leaves the destructor nothing to do.
  if (evenement == evt_DestructionBase) {
    if (auto inv = GetInvocateurEvenementNetBase()) inv->Retirer(TEvenementNetBase(this, &TNetBaseKC::SurEvenement));
    FAbonne = false;
    return;
  }
  // A working copy keeps the folders of the base it copies.
  if (evenement != evt_NomBaseChange || EstCopie() || !FBaseXiKC) return;
  if (TXiFichierExterne* fichiers = FBaseXiKC->XiFichierExterne()) fichiers->InitialiserConfiguration(NomFichier());
}

void TNetBaseKC::SetBaseXi(TBaseXi* baseXi) {
  TNetBaseTrans::SetBaseXi(baseXi);
  // The cast gives null for a null root or one of another type. FBaseXiKC must follow each change
  // of root, since the other methods test it instead of casting again.
  FBaseXiKC = dynamic_cast<TBaseXiKC*>(baseXi);
}

// The inherited declarations come first, then the parameter data is created even without a root.
// In that case it simply receives none of the KC blocks.
void TNetBaseKC::DeclarerParametresBase() {
  TNetBaseTrans::DeclarerParametresBase();
  FDonneeParametres = AjouterNouvelleNetDonnee<TNetDonneeParametresBaseKC>(this);
  if (!FBaseXiKC) return;
  // Each block is bound to the parameter object the current root returns at this moment.
  for (const TEntreeBlocKC& b : BlocsBaseKC())
    FDonneeParametres->AjouterNetParametresBase(b.Creer(this, b.Tag, b.Parametres(*FBaseXiKC)));
}

// FTables holds plain pointers, so it is emptied before anything is declared again; otherwise
// Table() could return entries from an earlier declaration.
void TNetBaseKC::DeclarerNetDonnees() {
  FTables.clear();
  TNetBaseTrans::DeclarerNetDonnees();
  for (const std::string& tag : TablesBaseKC())
    if (auto instancier = InstanciateurTableKC(tag))
      if (TNetXi* table = instancier(*this)) FTables[tag] = table;
  // The root's tables left without a network table live in memory only.
  if (FBaseXiKC && !EstCopie())
    for (TXiClientServeur_* xi : FBaseXiKC->Tables()) {
      // This pass must follow the creation of the network tables: it fills in only where no
      // persistence is set, and one already present is kept.
      Intf<IPersistanceXi> persistance;
      xi->GetPersistance(persistance);
      if (!persistance) xi->SetPersistance(Nouveau<TPersistanceBidonPourIdentsAuto>(xi));
    }
  // Added in every case, including for a working copy or a base without a root.
  AjouterNouvelleNetDonnee<TNetDonneeNotification>(this);
}

void TNetBaseKC::AvantEcriture() {
  TNetBaseTrans::AvantEcriture();
  // Only these two tags are prepared, although every TBlocKC implements the interface. Another
  // block class that gains a PreparerEcriture needs its tag added here, or the method will not run
  // from this step. The dynamic_cast crosses from the parameter block to the interface, and a null
  // result is skipped.
  for (const char* tag : {"CFG", "PROPRIETES"})
    if (auto* bloc = dynamic_cast<IPreparationEcritureParametres*>(ParametresBase().GetParametre(tag)))
      bloc->PreparerEcriture();
}

// Returns null for a tag that is unknown or whose table was not created, so callers must test the
// result. Using find also avoids inserting an empty entry.
TNetXi* TNetBaseKC::Table(const std::string& tag) const {
  auto it = FTables.find(tag);
  return it == FTables.end() ? nullptr : it->second;
}

// --- TCustomInstanciateurBaseKC

Intf<IFichierNetBase> TCustomInstanciateurBaseKC::CreerFichierNetBase(TNetBase* base) {
  return Intf<IFichierNetBase>(static_cast<IFichierNetBase*>(Nouveau<TNetFichierParametresKC>(base)));
}

Intf<IListePatchsNetBase> TCustomInstanciateurBaseKC::GetListePatchs(TNetBase* base) {
  auto* produit = dynamic_cast<TNetBaseKC*>(base);
  // Null, meaning no patch list, is returned when AvecPatcheurs() is false, when the base is not a
  // TNetBaseKC, or when it has no KC root. The order of the tests matters, as produit is checked
  // before it is used.
  if (!AvecPatcheurs() || !produit || !produit->BaseXiKC()) return nullptr;
  return Intf<IListePatchsNetBase>(static_cast<IListePatchsNetBase*>(Nouveau<TListePatcheursNetBaseKC>(
      produit->BaseXiKC(), static_cast<uint8_t>(produit->ProduitFichier()), produit->VersionLue())));
}

}  // namespace kc
