#include "kit/presentation/UIManager.h"
