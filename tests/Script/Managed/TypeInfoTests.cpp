#include "Vorna/Scene/Components.h"
#include "Vorna/Script/TypeInfo.h"

#include <gtest/gtest.h>

namespace Outer::Inner {
struct Nested
{
};
} // namespace Outer::Inner

struct Global
{
};

namespace Vorna {
namespace {

TEST(TypeInfo, DropsOnlyTheTextUpToTheFirstNamespaceSeparator)
{
	EXPECT_EQ((TypeInfo<TransformComponent, true>().Name()), "TransformComponent");
	EXPECT_EQ((TypeInfo<Global, true>().Name()), "Global");
	EXPECT_EQ((TypeInfo<Outer::Inner::Nested, true>().Name()), "Inner::Nested");
	EXPECT_EQ((TypeInfo<Outer::Inner::Nested, false>().Name()), "Outer::Inner::Nested");
	// Text that does not demangle is kept as it is.
	EXPECT_EQ((TypeInfoBase<int, true>().DemangleTypeName("not a mangled name")), "not a mangled name");
}

} // namespace
} // namespace Vorna
