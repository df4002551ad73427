// Precompiled for every translation unit of the program and the tests: the
// Qt and standard headers that nearly every file includes.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtSql>
#include <QtWidgets>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#endif
