#include "calc/SellerProfile.h"
