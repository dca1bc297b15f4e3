// Variant arrays: creation with bounds, element access, bounds and resizing the last dimension.
// Copies share the elements until one of them writes.
#include <cstdint>

#include "base/variant.h"
#include "base/variant_private.h"

namespace {

using TAccess = TVariantAccess;
using TArray = TVariantAccess::TArray;

// The element types an array may be created with; every other code, including Empty, Null, Error,
// the object kind, varString, varUString and codes carrying the array or by-reference flag, makes
// VarArrayCreate raise.
bool IsElementType(TVarType type) {
  switch (type) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varDispatch:
    case varBoolean:
    case varVariant:
    case varUnknown:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
  }
}

[[noreturn]] void CreateError() {
  throw EVariantArrayCreateError(u"Error creating variant or safe array");
}

[[noreturn]] void BadIndex() {
  throw EVariantBadIndexError(u"Variant or safe array index out of bounds");
}

// Reads through a by-reference value before checking for the array flag, so a reference to an
// array is accepted wherever an array is.
const TArray& ArrayOf(const Variant& value) {
  const Variant& source = VarDeref(value);
  if (!(source.VType() & varArray)) throw EVariantNotAnArrayError(u"Variant is not an array");
  return TAccess::Array(source);
}

// The writable counterpart of ArrayOf: the write lands in the target of a by-reference value, and
// the array is obtained through TAccess::UniqueArray.
TArray& UniqueArrayOf(Variant& value) {
  Variant& target = VarDeref(value);
  if (!(target.VType() & varArray)) throw EVariantNotAnArrayError(u"Variant is not an array");
  return TAccess::UniqueArray(target);
}

// The first dimension varies fastest. For bounds 1..3 and 0..1, indexes (2, 1) give offsets 1 and
// 1, so the position is 1 + 1 * 3 = 4. Offsets are taken in 64 bits so that an index minus a very
// low bound cannot wrap. A wrong number of indexes raises just as an index out of bounds does.
std::size_t ItemIndex(const TArray& array, std::span<const std::int32_t> indexes) {
  if (indexes.size() != array.Bounds.size()) BadIndex();
  std::size_t index = 0;
  std::size_t stride = 1;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const TArray::TBound& bound = array.Bounds[i];
    std::int64_t offset = static_cast<std::int64_t>(indexes[i]) - bound.Low;
    if (offset < 0 || offset >= bound.Count) BadIndex();
    index += static_cast<std::size_t>(offset) * stride;
    stride *= static_cast<std::size_t>(bound.Count);
  }
  return index;
}

// Dimensions count from 1; 0 or a number above the dimension count raises the bad index error.
const TArray::TBound& BoundOf(const Variant& value, int dimension) {
  const TArray& array = ArrayOf(value);
  if (dimension < 1 || static_cast<std::size_t>(dimension) > array.Bounds.size()) BadIndex();
  return array.Bounds[dimension - 1];
}

// Element counts are limited so that the product of the dimensions never wraps.
constexpr std::size_t MaxItems = std::size_t(1) << 31;

}  // namespace

// Points this value at a fresh copy of the elements, so every other holder of the shared array
// keeps the old ones unchanged.
void TVariantAccess::Unshare(Variant& value) {
  value.FArray = std::make_shared<TArray>(*value.FArray);
}

Variant VarArrayCreate(std::span<const std::int32_t> bounds, TVarType elementType) {
  // Bounds come in low and high pairs, so an empty or odd list is rejected before anything is
  // allocated.
  if (bounds.empty() || bounds.size() % 2 != 0 || !IsElementType(elementType)) CreateError();
  auto array = std::make_shared<TArray>();
  array->ElementType = elementType;
  std::size_t total = 1;
  for (std::size_t i = 0; i < bounds.size(); i += 2) {
    // A high bound one below the low gives an empty dimension (count 0); a lower high bound
    // raises. The product is checked against MaxItems before multiplying, so it cannot wrap.
    std::int64_t count = static_cast<std::int64_t>(bounds[i + 1]) - bounds[i] + 1;
    if (count < 0 || (count > 0 && total > MaxItems / static_cast<std::size_t>(count))) {
      CreateError();
    }
    array->Bounds.push_back({bounds[i], count});
    total *= static_cast<std::size_t>(count);
  }
  // Every element starts as the element type's empty value, which is also what VarArrayRedim fills
  // new elements with.
  array->Items.assign(total, VarAsType(Unassigned(), elementType));
  return TAccess::Make(varArray | elementType, std::move(array));
}

Variant VarArrayCreate(std::initializer_list<std::int32_t> bounds, TVarType elementType) {
  return VarArrayCreate(std::span(bounds.begin(), bounds.size()), elementType);
}

Variant VarArrayOf(std::span<const Variant> values) {
  auto array = std::make_shared<TArray>();
  // Low bound 0 and count n, so the high bound is n - 1. By-reference values are stored as their
  // targets' values.
  array->Bounds.push_back({0, static_cast<std::int64_t>(values.size())});
  for (const Variant& value : values) array->Items.push_back(VarDeref(value));
  return TAccess::Make(varArray | varVariant, std::move(array));
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
  return VarArrayOf(std::span(values.begin(), values.size()));
}

int VarArrayDimCount(const Variant& value) {
  const Variant& source = VarDeref(value);
  if (!(source.VType() & varArray)) return 0;
  return static_cast<int>(TAccess::Array(source).Bounds.size());
}

std::int32_t VarArrayLowBound(const Variant& array, int dimension) {
  return BoundOf(array, dimension).Low;
}

std::int32_t VarArrayHighBound(const Variant& array, int dimension) {
  const TArray::TBound& bound = BoundOf(array, dimension);
  // For an empty dimension the high bound is one below the low bound.
  return static_cast<std::int32_t>(bound.Low + bound.Count - 1);
}

Variant VarArrayGet(const Variant& array, std::span<const std::int32_t> indexes) {
  const TArray& source = ArrayOf(array);
  return source.Items[ItemIndex(source, indexes)];
}

Variant VarArrayGet(const Variant& array, std::initializer_list<std::int32_t> indexes) {
  return VarArrayGet(array, std::span(indexes.begin(), indexes.size()));
}

void VarArrayPut(Variant& array, const Variant& value, std::span<const std::int32_t> indexes) {
  // Only the element type is read here; the array is still shared at this point.
  TVarType elementType = ArrayOf(array).ElementType;
  // Converted before the array is touched: `value` may be the array itself or one of its items.
  Variant item = elementType == varVariant ? VarDeref(value) : VarAsType(value, elementType);
  // Unshared after the conversion, so a failing conversion leaves the array untouched.
  TArray& target = UniqueArrayOf(array);
  target.Items[ItemIndex(target, indexes)] = std::move(item);
}

void VarArrayPut(Variant& array, const Variant& value, std::initializer_list<std::int32_t> indexes) {
  VarArrayPut(array, value, std::span(indexes.begin(), indexes.size()));
}

namespace {

// The position of `index` in a one-dimensional array held directly, or -1.
std::int64_t ItemPosition(const Variant& value, std::int32_t index) {
  // Unlike ArrayOf, a by-reference value is not read through here; it gives -1.
  if (!(value.VType() & varArray) || (value.VType() & varByRef)) return -1;
  const TArray& array = TAccess::Array(value);
  if (array.Bounds.size() != 1) return -1;
  const std::int64_t offset = std::int64_t{index} - array.Bounds[0].Low;
  return offset >= 0 && offset < array.Bounds[0].Count ? offset : -1;
}

}  // namespace

const Variant* VarArrayItem(const Variant& array, std::int32_t index) {
  const std::int64_t at = ItemPosition(array, index);
  return at < 0 ? nullptr : &TAccess::Array(array).Items[static_cast<std::size_t>(at)];
}

Variant* VarArrayItemForWrite(Variant& array, std::int32_t index) {
  const std::int64_t at = ItemPosition(array, index);
  // A typed array is refused because writing an element directly would skip the conversion that
  // VarArrayPut applies.
  if (at < 0 || TAccess::Array(array).ElementType != varVariant) return nullptr;
  return &TAccess::UniqueArray(array).Items[static_cast<std::size_t>(at)];
}

void VarArrayRedim(Variant& array, std::int32_t highBound) {
  const TArray& source = ArrayOf(array);
  // Because the first dimension varies fastest, each step of the last dimension is a contiguous
  // block of `stride` elements, and resizing keeps the existing elements where they are. For
  // example, with bounds 0..1 and 0..1, a new high bound of 2 grows the array from 4 to 6
  // elements, and the first 4 stay as they were.
  std::int64_t count = static_cast<std::int64_t>(highBound) - source.Bounds.back().Low + 1;
  std::size_t stride = 1;  // the elements of one step of the last dimension
  for (std::size_t i = 0; i + 1 < source.Bounds.size(); ++i) {
    stride *= static_cast<std::size_t>(source.Bounds[i].Count);
  }
  // When an earlier dimension is empty the stride is 0, so any count leaves the array empty and
  // the size check is skipped.
  if (count < 0 || (stride > 0 && static_cast<std::size_t>(count) > MaxItems / stride)) {
    throw EVariantInvalidArgError(u"Invalid argument");
  }
  TArray& target = UniqueArrayOf(array);
  target.Bounds.back().Count = count;
  target.Items.resize(stride * static_cast<std::size_t>(count),
                      VarAsType(Unassigned(), target.ElementType));
}
