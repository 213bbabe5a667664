#include "kit/presentation/UIBehaviour.h"
