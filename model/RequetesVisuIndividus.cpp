/*
 * Builds the texts that present a person: a name in a numbered format, a label chosen by options,
 * address parts, logins and birth details. The shared getters empty their output, have the
 * LireIdentite of the concrete class fill a neutral identity, then format it, so a kind of person
 * only has to say where its data lies. LireIdentite answers false for a number without a record,
 * and the text then stays empty. Labels, sorting and student details read the records directly,
 * because they need fields that the identity does not carry.
 */
#include "model/RequetesVisuIndividus.h"

#include "app/langue/ChainesRessources.h"
#include "core/text/FormatDateTime.h"
#include "model/Authentifiants.h"
#include "app/parametres/ParametresConnexion.h"
#include "model/AutorisationsProfesseurs.h"
#include "model/Eleves.h"
#include "model/Entreprises.h"
#include "model/ListesReference.h"
#include "model/Personnels.h"
#include "model/Professeurs.h"
#include "model/RequetesEleves.h"
#include "model/Responsables.h"
#include "model/Ressources.h"
#include "platform/Casse.h"

namespace kc {

namespace {

using P = TypeParametreAffichage;

// The length in bytes of the UTF-8 sequence that the byte starts (1 for a
// byte that starts none).
size_t LongueurSequence(unsigned char c) {
  // The tests go from the highest range down: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3. A
  // continuation byte (0x80 to 0xBF) fails them all and gives 1.
  if (c >= 0xF0 && c <= 0xF7) return 4;
  // Bytes 0xF8 to 0xFF, which the first test refused, arrive here and count as 1.
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Continuation bytes have 10 as their top two bits and are not counted, so "É", two bytes long,
// counts as 1.
size_t NombreCodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The blank comes with the civility, so a missing one leaves no gap before the name. When no name
// follows, the final trim of NomSelonFormat removes it.
std::string Prefixe(const std::string& civilite) { return civilite.empty() ? std::string() : civilite + " "; }

// N, then a blank and P when P is not empty (formats 3, 4, 16, 17).
std::string NomPuisPrenom(const std::string& nom, const std::string& prenom) {
  return prenom.empty() ? nom : nom + " " + prenom;
}
// "Dupont" and "Marie" give "Dupont M."; without a first name there is neither a blank nor a lone
// dot.
std::string NomPuisInitiale(const std::string& nom, const std::string& prenom) {
  return prenom.empty() ? nom : nom + " " + InitialeDe(prenom) + ".";
}
std::string InitialePuisNom(const std::string& nom, const std::string& prenom) {
  std::string s = prenom.empty() ? std::string() : InitialeDe(prenom) + ".";
  if (!nom.empty()) s += " " + nom;
  return s;
}
std::string PrenomPuisNom(const std::string& nom, const std::string& prenom) {
  return nom.empty() ? prenom : prenom + " " + nom;
}

// The login of an authentication record in clear; empty when there is no
// such record.
void LoginEnClair(TXiAuthentifiant* authentifiants, uint32_t authentifiant, std::string& texte) {
  // Callers pass on the number their own lookup gave without testing it; the null test below is
  // what turns a person without a login into an empty text.
  texte.clear();
  if (const TypeAuthentifiant* a = authentifiants->Donnees(authentifiant)) texte = a->Login.GetValeurEnClair();
}

// The first name, or its initials with PAI_InitialeDuPrenom.
void AjouterPrenom(std::string& libelle, const std::string& prenom, const TypeParametresAffichage& options) {
  if (!options.Contient(P::PAI_InitialeDuPrenom)) {
    libelle += prenom;
    return;
  }
  // A separate string is needed because GetInitialesPrenom empties its output: given the label
  // itself, it would wipe the civility and the name already there.
  std::string initiales;
  GetInitialesPrenom(prenom, initiales);
  libelle += initiales;
}

}  // namespace

// The bytes are compared as unsigned: where char is signed, the bytes of "é" would be negative,
// hence below 0x20, and would be cut off. Control characters such as tabs and line ends go with
// the blanks; blanks inside the text stay.
std::string SansBlancsAuxBords(std::string_view texte) {
  size_t debut = 0, fin = texte.size();
  while (debut < fin && static_cast<unsigned char>(texte[debut]) <= 0x20) ++debut;
  while (fin > debut && static_cast<unsigned char>(texte[fin - 1]) <= 0x20) --fin;
  return std::string(texte.substr(debut, fin - debut));
}

// Takes the whole first UTF-8 sequence, since a single byte of "é" would not be valid text, and
// puts it in upper case. An empty text gives an empty initial, so callers that add a dot test for
// that first.
std::string InitialeDe(std::string_view texte) {
  if (texte.empty()) return {};
  // The minimum covers a sequence cut short by the end of the text: a lone 0xC3 announces two
  // bytes where there is only one.
  const size_t n = std::min(LongueurSequence(static_cast<unsigned char>(texte[0])), texte.size());
  return platform::MajusculesSimples(texte.substr(0, n));
}

// Only the first word counts, and each of its hyphenated parts gives an initial: "Jean-Pierre
// Marie" becomes "J.-P.". The two arguments must be different strings, because the output is
// emptied before the first name is read.
void GetInitialesPrenom(const std::string& prenom, std::string& initiales) {
  initiales.clear();
  std::string t = SansBlancsAuxBords(prenom);
  // Leading hyphens are dropped, and a text made only of hyphens is erased whole, which ends in no
  // initials.
  t.erase(0, t.find_first_not_of('-') == std::string::npos ? t.size() : t.find_first_not_of('-'));
  const std::string mot = t.substr(0, t.find(' '));
  // From here on the word is not empty and does not start with a hyphen, so the first part always
  // gives an initial and the output is empty on the first pass only.
  if (mot.empty()) return;
  size_t debut = 0;
  while (true) {
    const size_t tiret = mot.find('-', debut);
    const std::string_view partie =
        std::string_view(mot).substr(debut, tiret == std::string::npos ? std::string::npos : tiret - debut);
    if (!initiales.empty()) {
      // The hyphen is kept even when the part after it is empty, but such a part gets no dot:
      // "Jean--Luc" gives "J.--L.".
      initiales += "-";
      if (!partie.empty()) initiales += InitialeDe(partie) + ".";
    } else {
      initiales += InitialeDe(partie) + ".";
    }
    if (tiret == std::string::npos) break;
    // After a final hyphen this equals the length of the word, a position substr accepts: the last
    // pass then sees an empty part and the loop ends.
    debut = tiret + 1;
  }
}

// Works on plain texts only, so it serves each kind of person alike. Several codes share a result
// here (2, 12 and 15, for example), and a code without a case gives an empty text rather than an
// error.
std::string NomSelonFormat(const std::string& civilite, const std::string& nom, const std::string& prenom,
                           uint8_t format, bool estEleve) {
  std::string s;
  switch (format) {
    case 0: s = nom; break;
    case 1: s = Prefixe(civilite) + nom; break;
    case 2:
    case 12:
    case 15: s = prenom; break;
    case 3:
    case 16: s = NomPuisPrenom(nom, prenom); break;
    case 4:
    case 17: s = Prefixe(civilite) + NomPuisPrenom(nom, prenom); break;
    case 5: s = NomPuisInitiale(nom, prenom); break;
    case 6: s = Prefixe(civilite) + NomPuisInitiale(nom, prenom); break;
    case 7:
      // "Dupont" and "Marie" give "DM", while a name alone gives "D.".
      s = SansBlancsAuxBords(InitialeDe(nom) + InitialeDe(prenom));
      // Counted in characters, not bytes: a lone "É" has size 2 and would otherwise pass for two
      // initials.
      if (NombreCodePoints(s) == 1) s += ".";
      break;
    case 8: s = InitialePuisNom(nom, prenom); break;
    case 9: s = Prefixe(civilite) + InitialePuisNom(nom, prenom); break;
    case 10: s = PrenomPuisNom(nom, prenom); break;
    case 11: s = Prefixe(civilite) + PrenomPuisNom(nom, prenom); break;
    case 20:
      if (estEleve) {
        // Trimmed before the search, since a leading blank would make the first word empty.
        // "Jean-Pierre Marie" gives "Jean-Pierre"; without a blank the whole first name is kept.
        // For anyone but a student this format is empty.
        const std::string p = SansBlancsAuxBords(prenom);
        s = p.substr(0, p.find(' '));
      }
      break;
    default: break;  // 13, 14, 18, 19, 21 and any other code: empty
  }
  // Removes the blank a civility leaves when nothing follows it, among others.
  return SansBlancsAuxBords(s);
}

// --- the interface

std::string TRequetesVisuIndividu::TexteCivilite(uint32_t civilite) const {
  // The table may be absent (null): civilities are then empty and the names are still built.
  return FTableCivilites ? FTableCivilites->GetNom(civilite) : std::string();
}

void TRequetesVisuIndividu::GetCivilite(uint32_t individu, std::string& texte) {
  texte.clear();
  TypeIdentiteIndividu identite;
  if (LireIdentite(individu, identite)) texte = identite.Civilite;
}

void TRequetesVisuIndividu::GetNomSelonFormat(uint32_t individu, uint8_t format, std::string& texte) {
  texte.clear();
  TypeIdentiteIndividu identite;
  if (LireIdentite(individu, identite))
    texte = NomSelonFormat(identite.Civilite, identite.Nom, identite.Prenom, format, FEstEleve);
}

// Reads the identity once and lets the given function pick or look up one part of the address. A
// person without an address is told apart by AvecAdresse, so the function never runs on an
// unfilled address.
template <class F>
void TRequetesVisuIndividu::DeLAdresse(uint32_t individu, std::string& texte, F champ) {
  texte.clear();
  TypeIdentiteIndividu identite;
  if (LireIdentite(individu, identite) && identite.AvecAdresse) texte = champ(identite.Adresse);
}

void TRequetesVisuIndividu::GetAdresse1(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [](const TypeAdresse& a) { return a.Adresse1; });
}
void TRequetesVisuIndividu::GetAdresse2(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [](const TypeAdresse& a) { return a.Adresse2; });
}
void TRequetesVisuIndividu::GetAdresse3(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [](const TypeAdresse& a) { return a.Adresse3; });
}
void TRequetesVisuIndividu::GetAdresse4(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [](const TypeAdresse& a) { return a.Adresse4; });
}
void TRequetesVisuIndividu::GetCodePostal(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [](const TypeAdresse& a) { return a.CodePostal; });
}
void TRequetesVisuIndividu::GetVille(uint32_t individu, std::string& texte) {
  // The address holds a reference to the town, not its text, which comes from the table of places;
  // the province and the country below are resolved likewise, each empty when its table is null.
  DeLAdresse(individu, texte,
             [this](const TypeAdresse& a) { return FTableLieux ? FTableLieux->GetLibelle(a.Ville) : std::string(); });
}
// No record is read: at this level the extra line is empty for any number.
void TRequetesVisuIndividu::GetLigneSupplementaire(uint32_t, std::string& texte) { texte.clear(); }
void TRequetesVisuIndividu::GetProvince(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte, [this](const TypeAdresse& a) {
    return FTableProvinces ? FTableProvinces->GetNom(a.NumeroProvince) : std::string();
  });
}
void TRequetesVisuIndividu::GetPays(uint32_t individu, std::string& texte) {
  DeLAdresse(individu, texte,
             [this](const TypeAdresse& a) { return FTablePays ? FTablePays->GetNom(a.NumeroPays) : std::string(); });
}

// --- students

bool TRequetesVisuEleve::LireIdentite(uint32_t eleve, TypeIdentiteIndividu& identite) {
  // Answering false before anything is written leaves the caller's identity untouched for a number
  // that is no student.
  const TypeEleve* e = FEleves->Donnees(eleve);
  if (!e) return false;
  identite.Civilite = TexteCivilite(e->NumeroCivilite);
  identite.Nom = e->Nom;
  identite.Prenom = e->Prenom;
  identite.AvecAdresse = true;
  identite.Adresse = e->Adresse;
  return true;
}

void TRequetesVisuEleve::GetLibelleSelonOptions(uint32_t eleve, TypeParametresAffichage options,
                                                std::string& libelle) {
  // The parts come in a fixed order whatever the options: civility, name, first name, national
  // number, identifier.
  libelle.clear();
  const TypeEleve* e = FEleves->Donnees(eleve);
  if (!e) return;
  const std::string civilite = TexteCivilite(e->NumeroCivilite);
  if (options.Contient(P::PAI_Civilite) && !civilite.empty()) libelle = civilite + " ";
  const bool numero = options.Contient(P::PAI_NumeroNational), identifiant = options.Contient(P::PAI_Identifiant);
  // The name stands in for a national number or an identifier asked for
  // and missing.
  const bool nom = options.Contient(P::PAI_Nom) ||
                   ((numero || identifiant) && (!numero || e->NumeroNational.empty()) &&
                    (!identifiant || e->Identifiant.empty()));
  // When both numbers are asked for without PAI_Nom, one filled number is enough to leave the name
  // out; it stands in only if both are empty.
  if (nom) libelle += options.Contient(P::PAI_EnMajuscule) ? platform::MajusculesSimples(e->Nom) : e->Nom;
  if (!libelle.empty()) libelle += " ";
  if (options.Contient(P::PAI_Prenom)) AjouterPrenom(libelle, e->Prenom, options);
  // The dash goes in only between two texts, so a missing number leaves no dangling separator.
  auto ajouter = [&libelle](const std::string& valeur) {
    if (!libelle.empty() && !valeur.empty()) libelle += " - ";
    libelle += valeur;
  };
  if (numero) ajouter(e->NumeroNational);
  if (identifiant) ajouter(e->Identifiant);
  // Takes effect when no part gave any text, for example when only an empty first name was asked
  // for. The name is then shown as stored, even with PAI_EnMajuscule.
  AppliquerValeurParDefaut(libelle, options, e->Nom);
}

// Only the names, the national number and the identifier are filled. Any other sort field compares
// equal values and falls through to the name, then the student number. The result can be shorter
// than the input; a number given twice comes out twice.
std::vector<uint32_t> TRequetesVisuEleve::Trier(std::span<const uint32_t> numeros, TypeParamChampTri champ) {
  std::vector<TypeArticlePourTri> articles;
  articles.reserve(numeros.size());
  for (uint32_t n : numeros) {
    const TypeEleve* e = FEleves->Donnees(n);
    if (!e) continue;  // a number that is no student is left out
    TypeArticlePourTri& a = articles.emplace_back();
    a.Genre = TypeCategorieRessource::CR_Etudiants;
    a.Numero = n;
    a.Nom = e->Nom;
    a.Prenom = e->Prenom;
    a.NumeroNational = e->NumeroNational;
    a.Identifiant = e->Identifiant;
  }
  return TrierArticlesPourTri(articles, TComparerArticlePourTri(champ));
}

// The student queries find the authentication record and LoginEnClair reads it; GetLoginNet
// differs only in the lookup.
void TRequetesVisuEleve::GetLoginCAS(uint32_t eleve, std::string& texte) {
  LoginEnClair(FAuthentifiants, FRequetesEleves->GetAuthentifiantCASEleve(eleve), texte);
}

void TRequetesVisuEleve::GetLoginNet(uint32_t eleve, std::string& texte) {
  LoginEnClair(FAuthentifiants, FRequetesEleves->GetAuthentifiantEleve(eleve), texte);
}

void TRequetesVisuEleve::GetIdentifiant(uint32_t eleve, std::string& texte) {
  texte.clear();
  if (const TypeEleve* e = FEleves->Donnees(eleve)) texte = e->Identifiant;
}

// FLieux is used without a null test, unlike the optional tables of the shared address getters, so
// it must be set before this call. The same holds for FPays and FModalites below.
void TRequetesVisuEleve::GetLieuNaissance(uint32_t eleve, std::string& texte) {
  texte.clear();
  if (const TypeEleve* e = FEleves->Donnees(eleve)) texte = FLieux->GetLibelle(e->InfoNaissance.NumeroLieu);
}

void TRequetesVisuEleve::GetNationalite(uint32_t eleve, std::string& texte) {
  texte.clear();
  const TypeEleve* e = FEleves->Donnees(eleve);
  if (!e) return;
  // The text is the nationality recorded with the country, not the country's name; a number that
  // matches no country leaves it empty.
  if (const TypePays* p = FPays->Donnees(e->InfoNaissance.Nationalite)) texte = p->Nationalite;
}

void TRequetesVisuEleve::GetDateNaissance(uint32_t eleve, const std::string& separateur, std::string& texte) {
  texte.clear();
  // A value of 0 or less is no date either. The upper bound is the day after the last valid one
  // and is excluded, so a time within the last day still counts.
  const TypeEleve* e = FEleves->Donnees(eleve);
  // Past 31/12/9999 (day 2958465) a stored value is no date: empty as well.
  if (!e || !(e->InfoNaissance.Date.Valeur() > 0) || !(e->InfoNaissance.Date.Valeur() < 2958466)) return;
  const std::string date = FormatDateTime("ddddd", e->InfoNaissance.Date);
  if (separateur == "/") {
    texte = date;
    return;
  }
  // Each "/" is replaced by the whole separator, which may be empty or longer than one character:
  // 01/02/2000 becomes 01-02-2000 with "-" and 01022000 with an empty one.
  for (char c : date) {
    if (c == '/')
      texte += separateur;
    else
      texte += c;
  }
}

void TRequetesVisuEleve::GetModaliteAdmission(uint32_t eleve, std::string& texte) {
  texte.clear();
  const TypeEleve* e = FEleves->Donnees(eleve);
  if (!e) return;
  if (const TypeModaliteAdmission* m = FModalites->Donnees(e->InfoAnnee.NumeroModaliteAdmission)) texte = m->Libelle;
}

void TRequetesVisuEleve::GetSexe(uint32_t eleve, bool formeLongue, std::string& texte) {
  texte.clear();
  const TypeEleve* e = FEleves->Donnees(eleve);
  if (!e) return;
  // A flag with two values, true for feminine: each existing student gets a text, and only a
  // missing one gets none.
  const bool feminin = e->InfoNaissance.Sexe;
  if (formeLongue)
    texte = feminin ? rs::RequetesVisu_RS_Feminin() : rs::RequetesVisu_RS_Masculin();
  else
    texte = feminin ? rs::RequetesVisu_RS_F() : rs::RequetesVisu_RS_M();
}

// --- companies and tutors

bool TRequetesVisuEntreprise::LireIdentite(uint32_t entreprise, TypeIdentiteIndividu& identite) {
  // The identity is that of the company's contact person joined to the company's own address, so
  // the name formats show the person, not the company.
  const TypeEntreprise* e = FEntreprises->Donnees(entreprise);
  if (!e) return false;
  identite.Civilite = TexteCivilite(e->Responsable.NumeroCivilite);
  identite.Nom = e->Responsable.Nom;
  identite.Prenom = e->Responsable.Prenoms;
  identite.AvecAdresse = true;
  identite.Adresse = e->Adresse;
  return true;
}

bool TRequetesVisuMaitreDeStage::LireIdentite(uint32_t maitre, TypeIdentiteIndividu& identite) {
  const TypeMaitreDeStage* m = FMaitres->Donnees(maitre);
  if (!m) return false;
  identite.Civilite = TexteCivilite(m->NumeroCivilite);
  identite.Nom = m->Nom;
  identite.Prenom = m->Prenoms;
  // The tutor's address is that of the company. When no company is found, AvecAdresse is left as
  // it was passed in and the tutor still counts as found.
  if (const TypeEntreprise* e = FEntreprises->Donnees(m->NumeroEntreprise)) {
    identite.AvecAdresse = true;
    identite.Adresse = e->Adresse;
  }
  return true;
}

// --- teachers

const TypeRessource* TRequetesVisuProfesseur::Professeur(uint32_t professeur) const {
  // Teachers share their table and numbering with other resources, so the category is tested too:
  // the number of another kind of resource gives null, as a missing one does.
  const TypeRessource* r = FRessources->Donnees(professeur);
  return r && r->Genre == TypeGenreRessource::Professeur ? r : nullptr;
}

bool TRequetesVisuProfesseur::LireIdentite(uint32_t professeur, TypeIdentiteIndividu& identite) {
  const TypeRessource* r = Professeur(professeur);
  if (!r) return false;
  identite.Civilite = TexteCivilite(r->NumeroCivilite);
  identite.Nom = r->Nom;
  identite.Prenom = r->Prenom;
  identite.AvecAdresse = true;
  identite.Adresse = r->Adresse;
  return true;
}

void TRequetesVisuProfesseur::GetLibelleSelonOptions(uint32_t professeur, TypeParametresAffichage options,
                                                     const std::string& separateur, std::string& libelle) {
  libelle.clear();
  const TypeRessource* r = Professeur(professeur);
  if (!r) return;
  // Read before any text is added, because the code and the civility must know whether a later
  // part is asked for.
  const bool civilite = options.Contient(P::PAI_Civilite), nom = options.Contient(P::PAI_Nom),
             prenom = options.Contient(P::PAI_Prenom);
  if (options.Contient(P::PAI_Code) && !r->Code.empty()) {
    libelle = r->Code;
    // With PAI_Code alone the label is just the code, with no separator after it.
    if (civilite || nom || prenom) libelle += separateur;
  }
  if (civilite) {
    const std::string texte = TexteCivilite(r->NumeroCivilite);
    libelle += texte;
    // A civility that is empty or made of blanks adds no further blank before the name.
    if (!SansBlancsAuxBords(texte).empty() && (nom || prenom)) libelle += " ";
  }
  if (nom) {
    libelle += options.Contient(P::PAI_EnMajuscule) ? platform::MajusculesSimples(r->Nom) : r->Nom;
    // The test on the label avoids a leading blank when the name is empty and nothing came before
    // it.
    if (!libelle.empty() && prenom) libelle += " ";
  }
  if (prenom) AjouterPrenom(libelle, r->Prenom, options);
  AppliquerValeurParDefaut(libelle, options, r->Nom);
}

void TRequetesVisuProfesseur::GetLoginCAS(uint32_t professeur, std::string& texte) {
  LoginEnClair(FAuthentifiants, FRequetesProfesseurs->GetAuthentifiantCASProfesseur(professeur), texte);
}

void TRequetesVisuProfesseur::GetLoginNet(uint32_t professeur, std::string& texte) {
  // The connection type goes with the number, since the number alone does not say which kind of
  // person it designates.
  LoginEnClair(FAuthentifiants, FAuthentifiants->GetAuthentifiantNet(professeur, TypeGenreConnexion::GConnex_Professeur),
               texte);
}

// --- staff members

bool TRequetesVisuPersonnel::LireIdentite(uint32_t personnel, TypeIdentiteIndividu& identite) {
  const TypePersonnel* p = FPersonnels->Donnees(personnel);
  if (!p) return false;
  // 0 means that the staff record carries its own names; any other value is the number of a user
  // copy, and the names then come from that user.
  if (p->NoTableExterne == 0) {
    identite.Civilite = TexteCivilite(p->NumeroCivilite);
    identite.Nom = p->Nom;
    identite.Prenom = p->Prenoms;
    return true;
  }
  // A user copy: the user's own civility text and names, or nothing.
  const TypeCopieUtilisateur* copie = FCopies->Donnees(p->NoTableExterne);
  // Two lookups follow each other: the copy gives NoOriginal, which is searched among the users. A
  // missing copy, user table or user ends in a null u.
  TXiUtilisateur* utilisateurs = GetXiUtilisateur();
  const TypeUtilisateur* u = copie && utilisateurs ? utilisateurs->Donnees(copie->NoOriginal) : nullptr;
  if (u) {
    // The user record already holds the civility as text, so it does not go through TexteCivilite.
    identite.Civilite = u->Civilite;
    identite.Nom = u->Nom;
    identite.Prenom = u->Prenom;
  }
  // The staff member exists even when the user was not found, hence true with nothing filled in.
  // Neither path sets an address.
  return true;
}

void TRequetesVisuPersonnel::GetLoginCAS(uint32_t personnel, std::string& texte) {
  LoginEnClair(FAuthentifiants, FRequetesPersonnel->GetAuthentifiantCASPersonnel(personnel), texte);
}

void TRequetesVisuPersonnel::GetLoginNet(uint32_t personnel, std::string& texte) {
  LoginEnClair(FAuthentifiants, FRequetesPersonnel->GetAuthentifiantPersonnel(personnel), texte);
}

// --- guardians

bool TRequetesVisuResponsable::LireIdentite(uint32_t responsable, TypeIdentiteIndividu& identite) {
  // Guardians have their own address in the record, so no second table is needed, unlike tutors.
  const TypeResponsable* r = FResponsables->Donnees(responsable);
  if (!r) return false;
  identite.Civilite = TexteCivilite(r->NumeroCivilite);
  identite.Nom = r->Nom;
  identite.Prenom = r->Prenoms;
  identite.AvecAdresse = true;
  identite.Adresse = r->Adresse;
  return true;
}

}  // namespace kc
