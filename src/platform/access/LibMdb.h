#pragma once
// The one place that includes libmdb's header. It wraps its own includes, glib among them, in
// extern "C", which breaks glib's C++ parts; including them first keeps their guards closed.

#include <glib.h>
#include <iconv.h>
#include <locale.h>
#include <mdbtools.h>
