/*
 * Supplies the fixed meta-object address that the class associations default to.
 */
#include "ui/controls/skin/AssociationClasseClasse.h"

#include <QObject>

namespace kc::ui {

// Defined here because the header only forward-declares QObject.
TReferenceClasse ClasseObjet() { return &QObject::staticMetaObject; }

}  // namespace kc::ui
