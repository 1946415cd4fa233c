#include "model/ParametresBase.h"

#include "model/PublisherBase.h"

namespace kc {

void TParametresBase::NotifierParametre(TypeOperation operation, const std::string& nomParametre, void* arg) {
  if (FPublisher) FPublisher->NotifierParametreBase(this, operation, nomParametre, arg);
}

}  // namespace kc
