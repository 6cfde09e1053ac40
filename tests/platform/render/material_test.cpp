#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/core/debug.h"
#include "platform/render/texture2d.h"

namespace orv {
namespace {

TEST(Shader, FindsEveryBuiltinByNameAndRefusesOthers) {
  for (const std::string& name : Shader::BuiltinNames()) {
    auto s = Shader::Find(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->name(), name);
    EXPECT_EQ(s, Shader::Find(name)) << "shaders are shared";
  }
  LogCapture log;
  EXPECT_EQ(Shader::Find("Legacy Shaders/Diffuse"), nullptr);
  EXPECT_TRUE(log.Contains("Legacy Shaders/Diffuse"));
}

TEST(Material, QueueAndTransparencyFollowTheShaderUntilSet) {
  struct Case {
    const char* shader;
    bool transparent;
  } cases[] = {{"Standard", false},
               {"Orvane/Car Decal", false},
               {"Orvane/Decal Clipping", true},
               {"Unlit/Transparent", true},
               {"Unlit/Color", false}};
  for (const Case& c : cases) {
    auto m = Material::Create(c.shader);
    EXPECT_EQ(m->transparent(), c.transparent) << c.shader;
    m->SetRenderQueue(c.transparent ? RenderQueue::Geometry : RenderQueue::Transparent);
    EXPECT_EQ(m->transparent(), !c.transparent) << c.shader;
  }
}

TEST(Material, NamedAccessorsAreTheUnderscoreProperties) {
  auto m = Material::Create("Standard");
  EXPECT_EQ(m->color(), Color::white());  // unset colours are white
  m->SetColor(Color::red());
  EXPECT_EQ(m->GetColor("_Color"), Color::red());
  auto tex = Texture2D::Create(2, 2);
  m->SetMainTexture(tex);
  m->SetMainTextureScale({2, 3});
  m->SetMainTextureOffset({0.5f, 0.25f});
  EXPECT_EQ(m->GetTexture("_MainTex"), tex);
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 3));
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.5f, 0.25f));
  EXPECT_EQ(m->GetTextureScale("_DecalTex"), Vector2(1, 1));
}

TEST(Material, CopiesAreIndependent) {
  Material a(Shader::Find("Orvane/Car Decal"));
  a.SetColor("_Color", Color::blue());
  a.SetFloat("_Metallic", 0.5f);
  Material b(a);
  b.SetColor("_Color", Color::green());
  EXPECT_EQ(a.GetColor("_Color"), Color::blue());
  EXPECT_EQ(b.GetFloat("_Metallic"), 0.5f);
  EXPECT_NE(a.id(), b.id());
  EXPECT_EQ(b.shader(), a.shader());
}

}  // namespace
}  // namespace orv
