#pragma once
// The species a hunting level asks for; the objective camera shows one marker per species set.

struct ObjectiveAnimals {
  bool buffalo = false;
  bool cheetah = false;
  bool cheetahBlack = false;
  bool crocodile = false;
  bool elephant = false;
  bool gazelle = false;
  bool gazelleDotted = false;
  bool hipppo = false;
  bool hyena = false;
  bool lion = false;
  bool rhino = false;
  bool wildbeast = false;
  bool wolf = false;
  bool zebra = false;
  bool duck = false;
  bool eagle = false;
  bool owl = false;
  bool seagull = false;
  bool spinosaurus = false;
  bool Trex = false;
  bool Triceratops = false;
  bool Velociraptor = false;
  bool Ankylosaurus = false;
};
