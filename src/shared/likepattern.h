#pragma once
#include "platform/db/likepattern.h" // LIKE patterns live with the database layer
