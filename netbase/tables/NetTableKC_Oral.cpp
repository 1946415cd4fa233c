// "ORAL".
#include "netbase/tables/NetTableKC_Oral.h"

#include "core/text/Format.h"
#include "netbase/ExceptionsNet.h"

namespace kc {

Intf<IResultat> TNetOral::EnregistrementVersArticle(const TypeNetOral& f, TypeOral& a, TypeNetCommande) {
  // Checked before the cast and before the article is touched, so a refused oral leaves it
  // unchanged. The byte is unsigned, so only the upper bound needs a test. It relies on
  // ro_aleatoire being the last value: an enumerator added after it would be refused until this
  // line follows.
  if (f.Repartition > static_cast<uint8_t>(TypeRepartitionOral::ro_aleatoire))
    throw EExceptionDeserialisationArticle(
        Format("Valeur inconnue du champ Repartition : %d", {static_cast<int64_t>(f.Repartition)}));
  Intf<IResultat> e;
  a.Ident = f.Ident;
  // Passing false makes the link optional, so an oral without a course is accepted.
  a.NumeroCours = ResoudreReference(TableKC<TXiCours>(FBaseXiKC), f.IdentCours, false, FXi, e);
  a.DureeOralParEleve = f.DureeOralParEleve;
  a.Repartition = static_cast<TypeRepartitionOral>(f.Repartition);
  a.EstPublie = f.EstPublie;
  a.NumeroLettreType = ResoudreReference(TableKC<TXiLettreType>(FBaseXiKC), f.IdentLettreType, false, FXi, e);
  return e;
}

Intf<IResultat> TNetOral::ArticleVersEnregistrement(const TypeOral& a, TypeNetOral& f, TypeNetCommande, uint32_t) {
  Intf<IResultat> e;
  f.Ident = a.Ident;
  f.IdentCours = ResoudreReferenceNumero(TableKC<TXiCours>(FBaseXiKC), a.NumeroCours, false, FXi, e);
  f.IdentLettreType = ResoudreReferenceNumero(TableKC<TXiLettreType>(FBaseXiKC), a.NumeroLettreType, false, FXi, e);
  f.DureeOralParEleve = a.DureeOralParEleve;
  // The enumeration goes back to one byte, so its values must stay within 0 to 255.
  f.Repartition = static_cast<uint8_t>(a.Repartition);
  f.EstPublie = a.EstPublie;
  return e;
}

TDeclarationTable TInstanciateurOral::Declaration() {
  TDeclarationTable d;
  d.Tag = "ORAL";
  d.ClasseXi = &typeid(TXiOral);
  d.Courant = FabriqueNetXi<TNetOral>();
  d.PremiereVersion = TypeVersion{12, 0, 0, 0};
  return d;
}

}  // namespace kc
