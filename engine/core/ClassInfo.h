#pragma once
// What the engine knows about a component class: its name, which frame callbacks it overrides,
// its public fields (for reports, the debug overlay and copying), and its operations callable by
// name (delayed calls, animation events and UI bindings all use this one table).
//
// A class describes itself with a static function:
//   static void describe(Describer<BikeControl>& d) {
//     d.field("speed", &BikeControl::speed);
//     d.field("bikeSetting", &BikeControl::bikeSetting);  // a nested struct with its own describe
//     d.op("ShiftUp", &BikeControl::ShiftUp);
//   }

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Component;

// The argument of an operation called by name.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Handle<Object>>;
// Maps an object of an original tree to its copy (or returns it unchanged).
using Remap = std::function<Object*(Object*)>;

namespace detail {
template <class T>
constexpr std::string_view rawTypeName() {
  return __PRETTY_FUNCTION__;
}
std::string shortTypeName(std::string_view prettyFunction);

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
}  // namespace detail

template <class T>
class Describer;

template <class T>
concept Describable = requires(Describer<T>& d) {
  T::describe(d);
};

template <class T>
class Describer {
 public:
  struct Field {
    std::string name;
    std::function<void(const T&, JsonWriter&)> write;
    std::function<void(T&, const Remap&)> remap;  // empty for fields without references
  };
  struct Op {
    std::string name;
    std::function<void(T&, const OpArg&)> call;
  };

  // The member may belong to a base class of T.
  template <class M, class C>
  requires std::is_base_of_v<C, T>
  void field(std::string name, M C::*member);

  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T>
  void op(std::string name, R (C::*fn)(A...));

  // Includes the fields and operations a base class describes.
  template <class B>
  void base();

  std::vector<Field> fields;
  std::vector<Op> ops;
};

// --- value writing -----------------------------------------------------------

void writeReference(JsonWriter& w, const Object* target);

template <class V>
void writeValue(JsonWriter& w, const V& v);

template <class V>
void writeDescribed(JsonWriter& w, const V& v) {
  Describer<V> d;
  V::describe(d);
  w.beginObject();
  for (auto& f : d.fields) {
    w.key(f.name);
    f.write(v, w);
  }
  w.endObject();
}

template <class V>
void writeValue(JsonWriter& w, const V& v) {
  if constexpr (std::is_same_v<V, bool>) {
    w.value(v);
  } else if constexpr (std::is_enum_v<V>) {
    w.value(static_cast<long long>(v));
  } else if constexpr (std::is_integral_v<V>) {
    w.value(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<V, float>) {
    w.value(v);  // shortest float text: 0.012, not the double nearest to it
  } else if constexpr (std::is_floating_point_v<V>) {
    w.value(static_cast<double>(v));
  } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    w.value(std::string_view(v));
  } else if constexpr (std::is_same_v<V, Vec2>) {
    w.beginArray();
    w.value(v.x);
    w.value(v.y);
    w.endArray();
  } else if constexpr (std::is_same_v<V, Vec3>) {
    w.beginArray();
    w.value(v.x);
    w.value(v.y);
    w.value(v.z);
    w.endArray();
  } else if constexpr (std::is_same_v<V, Vec4>) {
    w.beginArray();
    w.value(v.x);
    w.value(v.y);
    w.value(v.z);
    w.value(v.w);
    w.endArray();
  } else if constexpr (std::is_same_v<V, Quat>) {
    Vec3 e = eulerAngles(v);
    w.beginArray();
    w.value(e.x);
    w.value(e.y);
    w.value(e.z);
    w.endArray();
  } else if constexpr (std::is_same_v<V, Color>) {
    w.beginArray();
    w.value(v.r);
    w.value(v.g);
    w.value(v.b);
    w.value(v.a);
    w.endArray();
  } else if constexpr (detail::IsHandle<V>::value) {
    writeReference(w, v.get());
  } else if constexpr (detail::IsSharedPtr<V>::value) {
    // Shared assets (clips, meshes) are written as their value, or null when absent.
    if (v)
      writeValue(w, *v);
    else
      w.null();
  } else if constexpr (detail::IsVector<V>::value || detail::IsStdArray<V>::value) {
    w.beginArray();
    for (const auto& e : v) writeValue(w, e);
    w.endArray();
  } else if constexpr (Describable<V>) {
    writeDescribed(w, v);
  } else if constexpr (requires { v.describeValue(w); }) {
    v.describeValue(w);
  } else {
    static_assert(sizeof(V) == 0, "field type cannot be written to a report");
  }
}

template <class V>
constexpr bool holdsReferences() {
  if constexpr (detail::IsHandle<V>::value)
    return true;
  else if constexpr (detail::IsVector<V>::value || detail::IsStdArray<V>::value)
    return holdsReferences<typename V::value_type>();
  else if constexpr (Describable<V>)
    return true;  // conservatively walk nested structs
  else
    return false;
}

template <class V>
void remapValue(V& v, const Remap& map) {
  if constexpr (detail::IsHandle<V>::value) {
    using Target = std::remove_pointer_t<decltype(v.get())>;
    if (Object* o = v.get()) {
      Object* m = map(o);
      if (m != o) v = dynamic_cast<Target*>(m);
    }
  } else if constexpr (detail::IsVector<V>::value || detail::IsStdArray<V>::value) {
    for (auto& e : v) remapValue(e, map);
  } else if constexpr (Describable<V>) {
    Describer<V> d;
    V::describe(d);
    for (auto& f : d.fields)
      if (f.remap) f.remap(v, map);
  }
}

// --- operation arguments -------------------------------------------------------

template <class A>
A opArgAs(const OpArg& arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    if (auto* f = std::get_if<float>(&arg)) return *f != 0;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(static_cast<int>(*f));
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b ? 1 : 0);
    return static_cast<D>(0);
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1.0f : 0.0f;
    return 0;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return {};
  } else {
    static_assert(sizeof(D) == 0, "unsupported operation argument type");
  }
}

// --- Describer ---------------------------------------------------------------

template <class T>
template <class M, class C>
requires std::is_base_of_v<C, T>
void Describer<T>::field(std::string name, M C::*member) {
  if constexpr (Describable<M>) {
    // Nested settings are flattened as "outer.inner".
    Describer<M> inner;
    M::describe(inner);
    for (auto& f : inner.fields) {
      auto w = f.write;
      std::function<void(T&, const Remap&)> r;
      if (f.remap) {
        auto fr = f.remap;
        r = [member, fr](T& t, const Remap& map) { fr(t.*member, map); };
      }
      fields.push_back({name + "." + f.name, [member, w](const T& t, JsonWriter& jw) { w(t.*member, jw); }, r});
    }
  } else {
    Field f{std::move(name), [member](const T& t, JsonWriter& w) { writeValue(w, t.*member); }, {}};
    if constexpr (holdsReferences<M>()) f.remap = [member](T& t, const Remap& map) { remapValue(t.*member, map); };
    fields.push_back(std::move(f));
  }
}

template <class T>
template <class R, class C, class... A>
requires std::is_base_of_v<C, T>
void Describer<T>::op(std::string name, R (C::*fn)(A...)) {
  static_assert(sizeof...(A) <= 1, "operations called by name take at most one argument");
  ops.push_back({std::move(name), [fn](T& t, const OpArg& arg) {
                   if constexpr (sizeof...(A) == 0) {
                     (void)arg;
                     (t.*fn)();
                   } else {
                     (t.*fn)(opArgAs<A...>(arg));
                   }
                 }});
}

template <class T>
template <class B>
void Describer<T>::base() {
  Describer<B> b;
  B::describe(b);
  for (auto& f : b.fields) {
    auto w = f.write;
    std::function<void(T&, const Remap&)> r;
    if (f.remap) {
      auto fr = f.remap;
      r = [fr](T& t, const Remap& map) { fr(static_cast<B&>(t), map); };
    }
    fields.push_back({f.name, [w](const T& t, JsonWriter& jw) { w(static_cast<const B&>(t), jw); }, r});
  }
  for (auto& o : b.ops) {
    auto c = o.call;
    ops.push_back({o.name, [c](T& t, const OpArg& a) { c(static_cast<B&>(t), a); }});
  }
}

// --- ClassInfo ---------------------------------------------------------------

// Bits of the frame callbacks a class overrides; only those classes are put on the dispatch lists.
enum CallbackBits : uint32_t {
  kCbFixedUpdate = 1u << 0,
  kCbUpdate = 1u << 1,
  kCbLateUpdate = 1u << 2,
  // The animator calls only the classes that take its callbacks; a root-motion callback also
  // tells the animator not to move the object itself.
  kCbAnimatorIK = 1u << 3,
  kCbAnimatorMove = 1u << 4,
};

class ClassInfo {
 public:
  struct Field {
    std::string name;
    std::function<void(const Component&, JsonWriter&)> write;
    std::function<void(Component&, const Remap&)> remap;
  };
  struct Op {
    std::string name;
    std::function<void(Component&, const OpArg&)> call;
  };

  std::string name;
  uint32_t callbacks = 0;
  // Behaviours of a lower order take their fixed steps, updates and late updates before those of
  // a higher one; within one order they go in creation order. A class declares its own with
  //   static constexpr int kExecutionOrder = -100;
  int executionOrder = 0;
  std::vector<Field> fields;
  std::vector<Op> ops;
  // Copies a live component's settings for copying an object tree; empty when the class cannot be copied.
  std::function<std::unique_ptr<Component>(const Component&)> clone;

  const Op* findOp(std::string_view opName) const;

  template <class T>
  static const ClassInfo& of();
};

}  // namespace engine
